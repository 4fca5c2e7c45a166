// Thumbnails dragged out to another program, on photos that came in through the import: the photos'
// own files at full size, else copies in the mail folder at the drag's size and quality without
// their EXIF; photos whose file is gone are left out.

#include "export_support.h"

#include "catalogue/dm_foto.h"
#include "export/drag_out_export.h"
#include "imaging/foto_image.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>

class DragOutTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    fPhotos = Import(
        {Camera("Canon_40D.jpg", "a.jpg"), Camera("Nikon_D70.jpg", "b.jpg"), Camera("Pentax_K10D.jpg", "c.jpg")});
    ASSERT_EQ(fPhotos.size(), 3u);
    fMail = fDir.filePath("mail/drag");  // not there yet
  }
  QList<int> All() const { return QList<int>(fPhotos.begin(), fPhotos.end()); }
  static QByteArray Digest(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : "";
  }

  std::vector<int> fPhotos;
  QString fMail;
};

TEST_F(DragOutTest, CopiesGoToTheMailFolderAtTheDragsSizeAndQualityWithoutExif) {
  ASSERT_TRUE(QFile::remove(PhotoFile(fPhotos[1])));
  ASSERT_FALSE(Meta(PhotoFile(fPhotos[0]), "Exif.Image.Make").isEmpty());
  TDragOutOptions options;
  options.Size = 60;
  options.Quality = 40;
  options.Folder = fMail;

  const TDragOutFiles files = DragOutFiles(All(), options);

  const QStringList expected = {fMail + "/" + QFileInfo(PhotoFile(fPhotos[0])).fileName(),
                                fMail + "/" + QFileInfo(PhotoFile(fPhotos[2])).fileName()};
  EXPECT_EQ(files.Files, expected);
  ASSERT_EQ(files.Problems.size(), 1);
  EXPECT_TRUE(files.Problems[0].contains(QFileInfo(PhotoFile(fPhotos[1])).fileName()))
      << files.Problems[0].toStdString();
  for (const QString& file : expected) {
    const QSize size = SizeOf(file);
    EXPECT_EQ(std::max(size.width(), size.height()), 60) << file.toStdString();
    EXPECT_NEAR(EstimateJpegQuality(file), 40, 3) << file.toStdString();
    EXPECT_EQ(Meta(file, "Exif.Image.Make"), "") << file.toStdString();
  }

  // Each drag writes them anew, at what the options say then.
  options.Size = 30;
  EXPECT_EQ(DragOutFiles(All(), options).Files, expected);
  EXPECT_EQ(SizeOf(expected[0]).width(), 30);
}

TEST_F(DragOutTest, FullSizeHandsOverThePhotosOwnFilesAndWritesNothing) {
  TDragOutOptions options;
  options.FullSize = true;
  options.Folder = fMail;
  const TDragOutFiles files = DragOutFiles({fPhotos[2], fPhotos[0]}, options);
  EXPECT_EQ(files.Files, (QStringList{PhotoFile(fPhotos[2]), PhotoFile(fPhotos[0])}));
  EXPECT_TRUE(files.Problems.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(fMail));
}

TEST_F(DragOutTest, PicturesOfOneNameGetTheirOwnCopyAndAPictureInTheFolderStaysUntouched) {
  // The second photo's picture becomes a file of the first one's name in another folder.
  const QString name = QFileInfo(PhotoFile(fPhotos[0])).fileName();
  const QString other = fDir.filePath("other/" + name);
  QDir().mkpath(fDir.filePath("other"));
  ASSERT_TRUE(QFile::copy(PhotoFile(fPhotos[1]), other));
  Catalogue().Foto().RelocateDefaultFile(fPhotos[1], other, QString());

  TDragOutOptions options;
  options.Size = 40;
  options.Folder = fMail;
  const QStringList files = DragOutFiles({fPhotos[0], fPhotos[1]}, options).Files;
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0], fMail + "/" + name);
  EXPECT_EQ(files[1], fMail + "/" + QFileInfo(name).completeBaseName() + " (2).jpg");
  EXPECT_NE(Digest(files[0]), Digest(files[1]));

  // With the photos' own folder as the mail folder, the first photo's file is handed over itself.
  const QByteArray before = Digest(PhotoFile(fPhotos[0]));
  options.Folder = QFileInfo(PhotoFile(fPhotos[0])).absolutePath();
  EXPECT_EQ(DragOutFiles({fPhotos[0]}, options).Files, QStringList{PhotoFile(fPhotos[0])});
  EXPECT_EQ(Digest(PhotoFile(fPhotos[0])), before);
}

TEST_F(DragOutTest, TheOptionsAreTheDragAndDropSettingsAndTheMailFolder) {
  const QString file = fDir.filePath("quill4.asf");
  {
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "TApplicationSettings.DD_FullSize=-1\r\nTApplicationSettings.DD_Size=640\r\n"
        "TApplicationSettings.DD_Quality=85\r\nTApplicationSettings.mailDir=" +
        fMail.toUtf8() + "\r\n");
  }
  TMemorySecretStore secrets;
  TApplicationSettings settings(file, &secrets);
  settings.Load();
  const TDragOutOptions options = DragOutOptions(settings);
  EXPECT_TRUE(options.FullSize);
  EXPECT_EQ(options.Size, 640);
  EXPECT_EQ(options.Quality, 85);
  EXPECT_EQ(options.Folder, fMail);

  // Carried over from Windows, the folder names nothing here.
  settings.SetText(TTextSetting::MailDir, "c:\\temp");
  EXPECT_EQ(DragOutOptions(settings).Folder, QDir::tempPath());
}
