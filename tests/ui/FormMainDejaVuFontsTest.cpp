#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include "FormMainFixture.h"

namespace {

// DejaVu answers the narrowing with its real condensed faces, whose widths
// move in steps: each caption must still fit, whatever face stands in.
TEST_F(FormMainTest, LabelCaptionsFitWithOnlyDejaVuFonts)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans Condensed")))
        << "fonts-dejavu-extra is needed: " << families.join(", ").toStdString();
    ASSERT_FALSE(families.contains(QStringLiteral("IPAPGothic")));
    for (QLabel* label : m_form.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(QFontInfo(label->font()).family().startsWith(QStringLiteral("DejaVu")));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    }
}

}  // namespace
