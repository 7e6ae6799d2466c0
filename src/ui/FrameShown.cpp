/*
 * Keeps a frame together with its converted pixels and picture, and signals a change only after
 * all are updated.
 */
#include "FrameShown.h"

#include "ConvertFrame.h"
#include "PictureImage.h"

FrameShown::FrameShown(QObject* parent) : QObject(parent)
{
    ConvertFrame(m_frame, m_pixels);
}

void FrameShown::Set(const FrameData& frame, const QString& typed)
{
    m_frame = frame;
    m_typed = typed;
    m_loaded = true;
    ConvertFrame(m_frame, m_pixels);
    m_picture = PixelDataImage(m_pixels);
    Q_EMIT Changed();
}
