#pragma once
// A slide's picture decoded for the screen: a JPEG at the smallest DCT scale that still covers the
// target (Qt's JPEG reader scales while it decodes), then to the exact size that fits the target
// with the proportions kept. Safe on worker threads, one file per call.

#include <QImage>
#include <QSize>
#include <QString>

// The size a picture of size takes within target, proportions kept (smaller pictures grow too).
QSize FitSize(const QSize& size, const QSize& target);

// The picture of file fitted into target; a null image and *error when the file is no picture
// that can be decoded (a movie, a damaged or empty file).
QImage LoadSlidePicture(const QString& file, const QSize& target, QString* error = nullptr);

// The caption of a slide: the file name, with or without its extension.
QString SlideCaption(const QString& file, bool withExtension);
