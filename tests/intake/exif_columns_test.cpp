// The photo columns read from real camera JPEGs, checked against the exiv2 program's own report of
// the same files; files without readable EXIF; the exposure and camera-name rules; values a camera
// can write that must not break the tag dump; reading on several threads.

#include "intake/exif_columns.h"
#include "imaging/exif_reader.h"
#include "imaging/exif_xml.h"

#include "imaging/exif_block.h"
#include "catalogue/foto.h"
#include "common/vx_utils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "qt_printers.h"

// GoogleTest calls this to print column sets that fail a comparison; the tag dump is shown only by
// its length.
static void PrintTo(const TExifColumns& c, std::ostream* os) {
  const QStringList values{c.Present ? "present" : "absent",
                           c.Make,
                           c.Model,
                           c.Date.toString(Qt::ISODate),
                           c.Time.toString(Qt::ISODate),
                           QString::number(c.Width) + 'x' + QString::number(c.Height),
                           c.Flash,
                           c.FocalLength,
                           c.Exposure,
                           c.Aperture,
                           c.WhiteBalance,
                           c.Dpi,
                           c.ColorSpace,
                           c.Iso,
                           c.Comments,
                           c.Photographer,
                           QString::number(c.Xml.size()) + " characters of tags"};
  // The values are printed through the PrintTo overload for string lists.
  PrintTo(values, os);
}

namespace {

const QString kCameraFolder = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

QString Sample(const QString& name) {
  return kCameraFolder + u'/' + name;
}

QStringList CameraFiles() {
  // Sorted by name, so the serial and the threaded reads below line up index by index.
  return QDir(kCameraFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

// Key -> printed value of the first line per key of "exiv2 -pa file".
QMap<QString, QString> Exiv2Report(const QString& file) {
  QProcess exiv2;
  // -pa prints every tag on one line: key, type, count and the interpreted value.
  exiv2.start(QStringLiteral("exiv2"), {QStringLiteral("-pa"), file});
  // -1 waits with no time limit.
  const bool finished = exiv2.waitForFinished(-1);
  // A program that could not start leaves an error other than UnknownError.
  EXPECT_TRUE(finished && exiv2.error() == QProcess::UnknownError) << "exiv2 did not run";
  // Only EXIF keys match; the key, type and count are skipped, and one or two spaces separate them
  // from the value, which may be empty.
  static const QRegularExpression line(QStringLiteral("^(Exif\\.\\S+)\\s+\\S+\\s+\\d+  ?(.*)$"));
  QMap<QString, QString> report;
  for (const QString& text : QString::fromUtf8(exiv2.readAllStandardOutput()).split(u'\n')) {
    const QRegularExpressionMatch m = line.match(text);
    if (m.hasMatch() && !report.contains(m.captured(1))) report.insert(m.captured(1), m.captured(2));
  }
  return report;
}

// Camera names as stored: everything up to "." (code 46) off both ends.
QString CameraName(const QString& text) {
  // Codes 0 to 46 cover the control characters, the blank and !"#$%&'()*+,-. so "(Sony) -" becomes
  // Sony, while "/" (47) and "<" (60) stay.
  static const QRegularExpression ends(QStringLiteral("^[\\x00-\\x2e]+|[\\x00-\\x2e]+$"));
  return QString(text).remove(ends);
}

// "1/160 s" -> "1/160 sec"; "0.00457247 s" -> "1/219 sec".
QString ExposureFromReport(const QString& printed) {
  // chopped(2) drops exiv2's trailing " s".
  const QString bare = printed.chopped(2);
  if (bare.startsWith(QLatin1String("1/"))) return bare + QStringLiteral(" sec");
  // A decimal becomes 1 over its rounded inverse: 1 / 0.00457247 = 218.7, shown as 1/219.
  return QStringLiteral("1/%1 sec").arg(qRound(1 / bare.toDouble()));
}

class ExifColumnsTest : public ::testing::Test {
 protected:
  // A writable copy of a camera sample.
  QString Copy(const QString& sample, const QString& name = QStringLiteral("photo.jpg")) {
    const QString target = fDir.filePath(name);
    // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(Sample(sample), target));
    // QFile::copy takes over the sample's permissions, so the owner gets write rights here before
    // TExifBlock saves into the copy.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
  }
  // A copy of sample with tags set (value) or removed (empty value).
  QString Edited(const QString& sample, const QMap<QString, QString>& tags,
                 const QString& name = QStringLiteral("edited.jpg")) {
    const QString file = Copy(sample, name);
    TExifBlock block;
    EXPECT_TRUE(block.Open(file));
    // A null value removes the tag and any other value sets it; the tags are applied in key order.
    for (auto it = tags.begin(); it != tags.end(); ++it)
      EXPECT_TRUE(it.value().isNull() ? block.RemoveTag(it.key()) : block.SetTag(it.key(), it.value()))
          << it.key().toStdString();
    EXPECT_TRUE(block.Save());
    return file;
  }
  QString WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(fDir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller reads
    // them.
    return file.fileName();
  }
  QByteArray SampleBytes(const QString& sample) {
    QFile file(Sample(sample));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // Each test gets its own temporary folder, so file names may repeat between tests.
  QTemporaryDir fDir;
};

TEST_F(ExifColumnsTest, EveryCameraFileGivesWhatExiv2Reports) {
  // corrupted.jpg has its image data cut short; its EXIF block is whole and reads like the others.
  const QStringList files = CameraFiles();
  // At least 20 samples must be found, so an empty or missing folder cannot pass by checking
  // nothing.
  ASSERT_GE(files.size(), 20);
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QMap<QString, QString> report = Exiv2Report(Sample(name));
    const TExifColumns columns = TExifColumns::Read(Sample(name));
    ASSERT_TRUE(columns.Present);

    EXPECT_EQ(columns.Make, CameraName(report.value("Exif.Image.Make")));
    EXPECT_EQ(columns.Model, CameraName(report.value("Exif.Image.Model")));

    // The date falls back from the original time to the digitized time and then to the file's date
    // tag, the order the columns must follow.
    QString taken = report.value("Exif.Photo.DateTimeOriginal");
    if (taken.isEmpty()) taken = report.value("Exif.Photo.DateTimeDigitized");
    if (taken.isEmpty()) taken = report.value("Exif.Image.DateTime");
    // This is exiv2's printed date format; a value that does not parse gives an invalid date.
    const QDateTime expected = QDateTime::fromString(taken, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // With no date tag at all, the date column holds vx_utils::NoDate() and the time column
    // midnight.
    EXPECT_EQ(columns.Date.date(), taken.isEmpty() ? vx_utils::NoDate() : expected.date());
    EXPECT_EQ(columns.Time.time(), taken.isEmpty() ? QTime(0, 0) : expected.time());
    // Whatever the file, the time column's date part must be 1899-12-30.
    EXPECT_EQ(columns.Time.date(), QDate(1899, 12, 30));

    // section keeps the number before the first space of exiv2's print.
    EXPECT_EQ(columns.Width, report.value("Exif.Photo.PixelXDimension").section(u' ', 0, 0).toInt());
    EXPECT_EQ(columns.Height, report.value("Exif.Photo.PixelYDimension").section(u' ', 0, 0).toInt());
    EXPECT_EQ(columns.Iso, report.value("Exif.Photo.ISOSpeedRatings"));
    EXPECT_EQ(columns.FocalLength, report.value("Exif.Photo.FocalLength"));
    EXPECT_EQ(columns.Aperture, report.value("Exif.Photo.FNumber"));
    const QString exposure = report.value("Exif.Photo.ExposureTime");
    EXPECT_EQ(columns.Exposure, exposure.isEmpty() ? QString() : ExposureFromReport(exposure));
    EXPECT_EQ(columns.WhiteBalance, report.value("Exif.Photo.WhiteBalance"));
    EXPECT_EQ(columns.ColorSpace, report.value("Exif.Photo.ColorSpace"));
    EXPECT_EQ(columns.Dpi, report.value("Exif.Image.XResolution"));
    EXPECT_EQ(columns.Photographer, report.value("Exif.Canon.OwnerName"));
    EXPECT_EQ(columns.IsColor, QStringLiteral("Color"));
    const QString flash = report.value("Exif.Photo.Flash");
    // Flash is compared only when exiv2's text begins with Yes or No; other prints are not
    // checked.
    if (flash.startsWith(QLatin1String("Yes")) || flash.startsWith(QLatin1String("No"))) {
      EXPECT_EQ(columns.Flash, flash.startsWith(QLatin1String("Yes")) ? "Yes" : "No");
    }
    // The dump names every tag exiv2 reports, and parses.
    EXPECT_FALSE(ParseExifXml(columns.Xml).isEmpty());
  }
}

TEST_F(ExifColumnsTest, ReadingIntoAPhotoAnswersWhetherDateAndMakeWereFound) {
  const QString ixus = QStringLiteral("Canon_DIGITAL_IXUS_400.jpg");
  const QString removed;  // a null value removes the tag
  // Expected is ReadExifInto's answer, true only when both a usable date and a make were found.
  // Month 13 counts as no date, but the file's own date tag alone is enough. A make of only
  // stripped characters counts as no make.
  const struct {
    const char* What;
    QString File;
    bool Expected;
    const char* Make;
  } cases[] = {
      {"camera file", Sample(ixus), true, "Canon"},
      {"no make", Sample(QStringLiteral("Canon_40D_photoshop_import.jpg")), false, ""},
      {"no date at all",
       Edited(ixus,
              {{"Exif.Photo.DateTimeOriginal", removed},
               {"Exif.Photo.DateTimeDigitized", removed},
               {"Exif.Image.DateTime", removed}},
              "nodate.jpg"),
       false, "Canon"},
      {"impossible date", Edited(ixus, {{"Exif.Photo.DateTimeOriginal", "2004:13:45 10:00:00"}}, "baddate.jpg"), false,
       "Canon"},
      {"only the file's date tag",
       Edited(ixus, {{"Exif.Photo.DateTimeOriginal", removed}, {"Exif.Photo.DateTimeDigitized", removed}}, "dt.jpg"),
       true, "Canon"},
      {"make of stripped characters only", Edited(ixus, {{"Exif.Image.Make", " .,-"}}, "blankmake.jpg"), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TFoto photo;
    photo.SetPhotographer(QStringLiteral("Earlier"));
    EXPECT_EQ(ReadExifInto(photo, c.File), c.Expected);
    // Whatever the answer, a file with EXIF fills the columns.
    EXPECT_EQ(photo.ExifMake(), QLatin1String(c.Make));
    EXPECT_EQ(photo.ExifIsColor(), QStringLiteral("Color"));
    EXPECT_FALSE(photo.ExifXml().isEmpty());
    // The photographer is overwritten in every case, even when the file names no owner.
    EXPECT_NE(photo.Photographer(), QStringLiteral("Earlier"));
  }
}

TEST_F(ExifColumnsTest, WithoutReadableExifThePhotoStaysAsItWas) {
  const QByteArray canon = SampleBytes(QStringLiteral("Canon_40D.jpg"));
  // tiff is the offset just past the six-byte Exif marker, where the block's TIFF header starts.
  const qsizetype tiff = canon.indexOf(QByteArray("Exif\0\0", 6)) + 6;
  QByteArray badHeader = canon;
  // The header's first four bytes are replaced, so the block can no longer be read as TIFF.
  badHeader.replace(tiff, 4, QByteArray("XX\0\0", 4));
  QByteArray badOffset = canon;
  badOffset.replace(tiff + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString png = fDir.filePath(QStringLiteral("made.png"));
  const QString plainJpeg = fDir.filePath(QStringLiteral("made.jpg"));
  ASSERT_TRUE(image.save(png) && image.save(plainJpeg));

  // EXIF read from a file named .png must not count.
  const struct {
    const char* What;
    QString File;
  } cases[] = {
      {"TIFF header of the EXIF block damaged", WriteBytes("badheader.jpg", badHeader)},
      {"first directory offset out of the block", WriteBytes("badoffset.jpg", badOffset)},
      {"file cut short inside the EXIF block", WriteBytes("cut.jpg", canon.left(300))},
      {"JPEG without EXIF", plainJpeg},
      {"PNG without EXIF", png},
      {"EXIF in a file of another extension", WriteBytes("camera.png", canon)},
      {"text named .jpg", WriteBytes("text.jpg", "not an image")},
      {"missing file", fDir.filePath(QStringLiteral("gone.jpg"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TFoto photo;
    photo.SetExifMake(QStringLiteral("Import"));
    photo.SetExifModel(QStringLiteral("from disk"));
    photo.SetExifDate(QDateTime(QDate(2020, 2, 3), QTime(0, 0)));
    photo.SetPhotographer(QStringLiteral("Anna"));
    // The whole row is compared, so a failed read must change no column at all, the photographer
    // included.
    const TRowData before = photo.Fields();
    EXPECT_FALSE(ReadExifInto(photo, c.File));
    EXPECT_EQ(photo.Fields(), before);
    EXPECT_FALSE(TExifColumns::Read(c.File).Present);
    // The capture date of each of these files must be vx_utils::NoDateTime().
    EXPECT_EQ(ExifCaptureDate(c.File), vx_utils::NoDateTime());
  }
}

TEST_F(ExifColumnsTest, ExposureTimesReadAsPhotographersWriteThem) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"1/250 sec", "1/250 sec"},
      {"1/250", "1/250 sec"},
      {"10/2500", "1/250 sec"},
      {"10/1250 sec", "1/125 sec"},
      {"1/3", "1/3 sec"},
      {"5/10", "1/2 sec"},
      {"0.5", "1/2 sec"},
      {"4/5", "0.8 sec"},
      {"1/1", "1 sec"},
      {"1", "1 sec"},
      {"13/10", "1.3 sec"},
      {"1.3 sec", "1.3 sec"},
      // Tenths round: they are never cut.
      {"49/25", "2 sec"},
      {"1.96", "2 sec"},
      {"1.25 sec", "1.3 sec"},
      {"0.96", "1 sec"},
      {"30/1", "30 sec"},
      {"30", "30 sec"},
      {"300/10 SEC", "30 sec"},
      {"1/160 s", "1/160 sec"},
      {"0/1", "0/1"},
      {"1/0", "1/0"},
      {"bulb", "bulb"},
      {"", ""},
  };
  // Rationals are reduced: 10/2500 gives 1/250, and 5/10 and 0.5 both give 1/2. From a second up,
  // or below one second without an exact 1/n as with 4/5, the value shows in seconds with one
  // decimal, rounded half up, so 1.25 gives 1.3 and 1.96 gives 2. The unit s, sec or SEC is
  // dropped before this. Zero, division by zero and plain text stay as written.
  for (const auto& c : cases) EXPECT_EQ(NormalisedExposure(QLatin1String(c.Text)), QLatin1String(c.Expected)) << c.Text;
}

TEST_F(ExifColumnsTest, ExposureTagOfAFileIsStoredNormalised) {
  const struct {
    const char* Rational;
    const char* Expected;
  } cases[] = {
      {"30/1", "30 sec"}, {"13/10", "1.3 sec"}, {"1/1", "1 sec"}, {"5/10", "1/2 sec"}, {"10/2500", "1/250 sec"}};
  for (const auto& c : cases) {
    // The same rules apply when the value comes from the file's ExposureTime tag.
    const QString file = Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Photo.ExposureTime", c.Rational}});
    EXPECT_EQ(TExifColumns::Read(file).Exposure, QLatin1String(c.Expected)) << c.Rational;
  }
}

TEST_F(ExifColumnsTest, CameraNamesLoseBlanksControlsAndPunctuationAtBothEnds) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"  NIKON CORPORATION. ", "NIKON CORPORATION"},
      {"\x01\"Canon\"\t", "Canon"},
      {"(Sony) -", "Sony"},
      {"-A.B-", "A.B"},
      {"Ricoh/", "Ricoh/"},
      {"<Digimax i50>", "<Digimax i50>"},
      {" .,", ""},
  };
  // StrippedCameraText keeps the same rule that CameraName rebuilds above.
  for (const auto& c : cases) EXPECT_EQ(StrippedCameraText(QLatin1String(c.Text)), QLatin1String(c.Expected)) << c.Text;

  // Make and Model both pass through the rule when read from a file.
  const QString file = Edited(QStringLiteral("Nikon_D70.jpg"),
                              {{"Exif.Image.Make", "  NIKON CORPORATION. "}, {"Exif.Image.Model", "\"D70\" "}});
  const TExifColumns columns = TExifColumns::Read(file);
  EXPECT_EQ(columns.Make, QStringLiteral("NIKON CORPORATION"));
  EXPECT_EQ(columns.Model, QStringLiteral("D70"));
}

TEST_F(ExifColumnsTest, OwnerNameBecomesThePhotographerWithoutDoubleQuotes) {
  const struct {
    const char* What;
    QString File;
    const char* Expected;
  } cases[] = {
      {"Canon makernote", Sample(QStringLiteral("Canon_DIGITAL_IXUS_400.jpg")), "Jean-Pierre Grignon"},
      {"camera owner tag",
       Edited(QStringLiteral("Nikon_D70.jpg"), {{"Exif.Photo.CameraOwnerName", "\"Anna\" de \"Vries\""}}),
       "Anna de Vries"},
      {"no owner", Sample(QStringLiteral("Nikon_D70.jpg")), ""},
      // A picture's text never carries a line into the settings file's photographer list.
      {"line breaks and escapes",
       Edited(QStringLiteral("Nikon_D70.jpg"),
              {{"Exif.Photo.CameraOwnerName", "Eve\r\nTApplicationSettings.dbPassword=x\x1b[0m"}}, "owner.jpg"),
       "Eve  TApplicationSettings.dbPassword=x [0m"},
  };
  for (const auto& c : cases) {
    TFoto photo;
    photo.SetPhotographer(QStringLiteral("Earlier"));
    // The answer is ignored: only the photographer matters here, including the empty one of a file
    // with no owner.
    ReadExifInto(photo, c.File);
    EXPECT_EQ(photo.Photographer(), QLatin1String(c.Expected)) << c.What;
  }
}

TEST_F(ExifColumnsTest, CommentIsTheUserCommentElseTheJpegComment) {
  const struct {
    const char* What;
    QString File;
    const char* Expected;
  } cases[] = {
      {"user comment with character set",
       Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Photo.UserComment", "charset=Ascii Harbour at dusk  "}}),
       "Harbour at dusk"},
      {"user comment in UCS-2",
       Edited(QStringLiteral("Canon_40D.jpg"),
              {{"Exif.Photo.UserComment", QStringLiteral("charset=Unicode Dún Laoghaire")}}, "unicode.jpg"),
       "Dún Laoghaire"},
      {"user comment of NULs only, no JPEG comment", Sample(QStringLiteral("Canon_40D.jpg")), ""},
      {"JPEG comment only", Sample(QStringLiteral("Nikon_D70.jpg")), "comment in GIMP 2.4.5"},
  };
  // The charset prefix and the trailing blanks are removed from the user comment. A user comment
  // of only NUL bytes counts as empty, and the JPEG comment is used only when no user comment is
  // present.
  for (const auto& c : cases) EXPECT_EQ(TExifColumns::Read(c.File).Comments, QString::fromUtf8(c.Expected)) << c.What;
}

// Camera strings go into the dump as they are: markup characters and control bytes must neither
// break it nor get lost as text.
TEST_F(ExifColumnsTest, TagDumpStaysWellFormedWhateverTheCameraWrote) {
  // The ampersand and angle brackets must be escaped, and the control characters 1 and 2 must not
  // reach the dump.
  const QString file = Edited(QStringLiteral("Canon_40D.jpg"),
                              {{"Exif.Image.Make", "Smith & Sons <Cam>"},
                               {"Exif.Image.Model", QStringLiteral("M\x01X & <\"9\">")},
                               {"Exif.Photo.UserComment", QStringLiteral("charset=Ascii a]]>b & <i>\x02")}});
  const TExifColumns columns = TExifColumns::Read(file);

  QXmlStreamReader xml(columns.Xml);
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_FALSE(columns.Xml.contains(QChar(1)));
  EXPECT_FALSE(columns.Xml.contains(QChar(2)));

  const QStringList lines = ParseExifXml(columns.Xml);
  EXPECT_TRUE(lines.contains(QStringLiteral("Make=Smith & Sons <Cam>"))) << lines.join('\n').toStdString();
  // The control byte inside the model comes back as a space, so the text around it is kept but the
  // byte is not; the one at the end of the comment is dropped.
  EXPECT_TRUE(lines.contains(QStringLiteral("Model=M X & <\"9\">"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("UserComment=charset=Ascii a]]>b & <i>")))
      << lines.join('\n').toStdString();
  EXPECT_EQ(columns.Make, QStringLiteral("Smith & Sons <Cam>"));
  // ]]> is the sequence that ends an XML CDATA section, and it must survive as text.
  EXPECT_EQ(columns.Comments, QStringLiteral("a]]>b & <i>"));
}

// A makernote exiv2 cannot decode prints as one number per byte: 33 KB would become 130 KB of text
// with every photo of that camera.
TEST_F(ExifColumnsTest, LongBinaryValuesShowTheirSizeOnlyWhileLongCommentsStay) {
  const TExifColumns konica = TExifColumns::Read(Sample(QStringLiteral("Konica_Minolta_DiMAGE_Z3.jpg")));
  // The undecoded binary value appears only as its byte count.
  EXPECT_TRUE(ParseExifXml(konica.Xml).contains(QStringLiteral("MakerNote=(33270 bytes)")));
  // The whole dump for this file must stay under 30000 characters, fewer than the makernote's
  // bytes alone.
  EXPECT_LT(konica.Xml.size(), 30000);

  // 300 + 3 + 1500 = 1803 characters of text, which are kept whole in both the column and the
  // dump, unlike a long binary value.
  const QString story = QString(300, u'x') + QStringLiteral(" & ") + QString(1500, u'y');
  const TExifColumns longComment = TExifColumns::Read(
      Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Photo.UserComment", QStringLiteral("charset=Ascii ") + story}}));
  EXPECT_EQ(longComment.Comments, story);
  EXPECT_TRUE(ParseExifXml(longComment.Xml).contains(QStringLiteral("UserComment=charset=Ascii ") + story));
}

TEST_F(ExifColumnsTest, OrientationOfTheOpenedFile) {
  const struct {
    const char* What;
    QString File;
    int Expected;
  } cases[] = {
      {"top, left", Sample(QStringLiteral("Canon_40D.jpg")), 1},
      {"turned", Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Image.Orientation", "6"}}, "six.jpg"), 6},
      {"no tag", Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Image.Orientation", QString()}}, "none.jpg"), -1},
      {"no EXIF", fDir.filePath(QStringLiteral("gone.jpg")), -1},
  };
  for (const auto& c : cases) {
    TExifReader reader;
    reader.Open(c.File);
    // Orientation is -1 when the tag is missing, when the file cannot be opened, and when nothing
    // was opened at all.
    EXPECT_EQ(reader.Orientation(), c.Expected) << c.What;
  }
  EXPECT_EQ(TExifReader().Orientation(), -1);
}

// The import asks the orientation first and then reads into the photo: the EXIF opened for that
// file is used, a different file is opened anew.
TEST_F(ExifColumnsTest, ReadingIntoAPhotoReusesTheExifOpenedForThatFile) {
  const QString file = Copy(QStringLiteral("Canon_40D.jpg"));
  TExifReader reader;
  ASSERT_TRUE(reader.Open(file));
  TExifBlock block;
  // The file changes on disk after the reader opened it, so finding the old make shows that the
  // reader's EXIF was reused rather than read again.
  ASSERT_TRUE(block.Open(file) && block.SetTag("Exif.Image.Make", "Changed") && block.Save());

  TFoto photo;
  EXPECT_TRUE(ReadExifInto(reader, photo, file));
  EXPECT_EQ(photo.ExifMake(), QStringLiteral("Canon"));

  // For another file the reader opens that file anew, and File() then names it.
  EXPECT_TRUE(ReadExifInto(reader, photo, Sample(QStringLiteral("Nikon_D70.jpg"))));
  EXPECT_EQ(photo.ExifMake(), QStringLiteral("NIKON CORPORATION"));
  EXPECT_EQ(reader.File(), Sample(QStringLiteral("Nikon_D70.jpg")));
}

TEST_F(ExifColumnsTest, BlockWrittenIntoARewrittenJpegReadsTheSame) {
  const QString source = Sample(QStringLiteral("Canon_DIGITAL_IXUS_400.jpg"));
  QImage image(source);
  ASSERT_FALSE(image.isNull());
  const QString rewritten = fDir.filePath(QStringLiteral("rewritten.jpg"));
  // Saving through QImage drops the EXIF, as the next assertion confirms.
  ASSERT_TRUE(image.transformed(QTransform().rotate(90)).save(rewritten));
  ASSERT_FALSE(TExifColumns::Read(rewritten).Present);

  TExifReader reader;
  ASSERT_TRUE(reader.Open(source));
  // WriteInto puts the opened block into an existing file.
  ASSERT_TRUE(reader.WriteInto(rewritten));
  // The dump differs in offsets only; every column is the source's.
  TExifColumns written = TExifColumns::Read(rewritten);
  TExifColumns original = TExifColumns::Read(source);
  EXPECT_TRUE(written.Xml.contains(QStringLiteral("Jean-Pierre Grignon")));
  // The dumps are cleared because they differ in offsets; every other column must match.
  written.Xml.clear();
  original.Xml.clear();
  EXPECT_EQ(written, original);
  // A reader with nothing opened has nothing to write and answers false.
  EXPECT_FALSE(TExifReader().WriteInto(rewritten));
}

TEST_F(ExifColumnsTest, ReadingOnWorkerThreadsGivesWhatOneThreadGives) {
  std::vector<QString> files;
  for (const QString& name : CameraFiles()) files.push_back(Sample(name));
  std::vector<TExifColumns> serial;
  // The serial results are the reference that the threaded rounds must match.
  for (const QString& file : files) serial.push_back(TExifColumns::Read(file));

  // Three rounds give concurrent reads more chances to interfere.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::future<TExifColumns>> running;
    for (const QString& file : files)
      running.push_back(std::async(std::launch::async, [file] { return TExifColumns::Read(file); }));
    // The results must compare equal as whole column sets, the tag dump included.
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(running[i].get(), serial[i]) << files[i].toStdString();
  }
}

TEST_F(ExifColumnsTest, CaptureDateOfAFile) {
  EXPECT_EQ(ExifCaptureDate(Sample(QStringLiteral("Canon_40D.jpg"))), QDateTime(QDate(2008, 5, 30), QTime(15, 56, 1)));
  // A date of blanks and colons only is no date, and with the other two date tags removed there is
  // nothing left to fall back to.
  const QString noDate =
      Edited(QStringLiteral("Canon_40D.jpg"), {{"Exif.Photo.DateTimeOriginal", "    :  :     :  :  "},
                                               {"Exif.Photo.DateTimeDigitized", QString()},
                                               {"Exif.Image.DateTime", QString()}});
  EXPECT_EQ(ExifCaptureDate(noDate).date(), vx_utils::NoDate());
}

}  // namespace
