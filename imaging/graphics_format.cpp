/*
 * Converts between TExifType values and their texts, whose position in the array is the enum
 * value, and tells which types keep their metadata in the thumbnail file beside the image.
 */
#include "imaging/graphics_format.h"

#include <array>

namespace {

const std::array<QLatin1StringView, 5> kExifTypeTexts = {
    QLatin1StringView("extnone"),         QLatin1StringView("extembeddedjpeg"), QLatin1StringView("extembeddedtiff"),
    QLatin1StringView("extexternaljpeg"), QLatin1StringView("extexternaltiff"),
};

}  // namespace

TExifType ExifTypeFromText(const QString& text) {
  for (size_t i = 0; i < kExifTypeTexts.size(); ++i)
    if (text.trimmed().compare(kExifTypeTexts[i], Qt::CaseInsensitive) == 0) return static_cast<TExifType>(i);
  return extNone;
}

QString ExifTypeText(TExifType type) {
  // A value outside the array, such as a cast 7, gives "extnone" instead of reading past the end.
  const auto i = static_cast<size_t>(type);
  return i < kExifTypeTexts.size() ? QString(kExifTypeTexts[i]) : QString(kExifTypeTexts[0]);
}

bool IsExternalExifType(TExifType type) {
  return type == extExternalJpeg || type == extExternalTiff;
}
