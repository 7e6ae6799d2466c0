/*
 * Steps a decimal number held as text, digit by digit with carry or borrow. StepFrameNumber checks
 * the text first, because the helpers rely on non-empty ASCII digits.
 */
#include "FrameNumberStep.h"

namespace {

bool IsPlainNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar character : text)
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    return true;
}

bool IsZero(const QString& number)
{
    for (const QChar digit : number)
        if (digit != QLatin1Char('0'))
            return false;
    return true;
}

// Decimal arithmetic on the digits themselves, so any length works.
QString Increment(QString number)
{
    for (qsizetype i = number.size() - 1; i >= 0; --i) {
        if (number[i] != QLatin1Char('9')) {
            number[i] = QChar(number[i].unicode() + 1);
            return number;
        }
        number[i] = QLatin1Char('0');
    }
    // Reached only when every digit was 9 and has become 0: "99" is now "00" and returns as "100".
    return QLatin1Char('1') + number;
}

QString Decrement(QString number)
{
    // Noted before the loop changes the digits: "010" keeps its leading zero as "009", while "10"
    // drops the new one and gives "9".
    const bool padded = number.size() > 1 && number.front() == QLatin1Char('0');
    for (qsizetype i = number.size() - 1; i >= 0; --i) {
        if (number[i] != QLatin1Char('0')) {
            number[i] = QChar(number[i].unicode() - 1);
            break;
        }
        number[i] = QLatin1Char('9');
    }
    // "10" -> "09" gained a zero the user never typed.
    if (!padded && number.size() > 1 && number.front() == QLatin1Char('0'))
        number.remove(0, 1);
    return number;
}

}  // namespace

QString StepFrameNumber(const QString& typed, int step)
{
    if (!IsPlainNumber(typed))
        return typed;
    if (step > 0)
        return Increment(typed);
    // Zero is kept from Decrement, where the borrow would run off the front and turn "00" into
    // "99".
    if (step < 0 && !IsZero(typed))
        return Decrement(typed);
    return typed;
}
