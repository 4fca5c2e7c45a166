#pragma once
// Web albums: for every exported album a small static site in the album's folder — a banner or
// gallery page of thumbnails, one page per photo with its large picture and navigation, a frame set
// joining banner and photo for the banner layouts — built from the page model and the album's web
// layout, optionally poured into the user's template, and uploaded by FTP to the website of the
// album's category.
//
// Pictures are written on worker threads while the pages are built; EndAlbum waits for them.

#include "export/export_hooks.h"
#include "export/ftp_client.h"
#include "export/html_object.h"
#include "export/photo_pictures.h"
#include "export/web_names.h"
#include "imaging/save_image.h"
#include "imaging/watermark.h"
#include "store/web_layout.h"

#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TFoto;

class TdmWebExport : public IWebExporter {
 public:
  // The address the pages name as their maker.
  static inline const QString kMakerAddress = QStringLiteral("https://quillora.example/");

  TdmWebExport();
  ~TdmWebExport() override;

  // Every album laid out as type (0..5) whatever its own layout says; -1 keeps theirs.
  void SetLayoutType(int type) { fLayoutType = type; }
  // The longer sides of the large pictures and the thumbnails whatever the layouts say; 0 keeps theirs.
  void SetSizes(int large, int thumbnail) {
    fLargeSize = large;
    fThumbnailSize = thumbnail;
  }
  // The seed of the random cell alignments (tests).
  void SetSeed(quint32 seed) { fSeed = seed; }

  void Prepare(const TExportValues& settings, const QString& exportDirectory, bool html, bool upload,
               const TExportImageStyle& style) override;
  QString BeginAlbum(const TAlbumImages& album, const QString& directory, const QString& layout,
                     TExportFileList& files) override;
  bool AddImage(const TAlbumImages& album, const TAlbumImageItem& item, const QString& file, TExportFileList& files,
                QString* error) override;
  std::vector<TWebImageError> EndAlbum(const TAlbumImages& album, TExportFileList& files) override;
  TUploadCount UploadAlbum(const TAlbumImages& album, const TExportFileList& files,
                           const TExportReport& report) override;
  TUploadCount UploadFile(const QString& file, const TExportReport& report) override;
  void QueueUpload(const TAlbumImages& album, const QString& file) override;
  void SetCancelCheck(std::function<bool()> cancelled) override { fCancelCheck = std::move(cancelled); }
  // How long an upload waits for the server to connect, and for a byte or an answer.
  void SetTimeouts(int connectSeconds, int stallSeconds) {
    fConnectTimeout = connectSeconds;
    fStallTimeout = stallSeconds;
  }
  TUploadCount UploadList(const TExportReport& report) override;

  // The album's pages, thumbnails and large pictures written so far (file names).
  const std::set<QString>& Pages() const { return fPages; }
  const std::set<QString>& Thumbnails() const { return fThumbnails; }
  const std::set<QString>& LargeImages() const { return fLargeImages; }
  // Names of the album's index page and (banner layouts) its banner page.
  QString IndexName() const { return fIndexName; }
  QString BannerName() const { return fBannerName; }

 private:
  struct TPendingPage;
  void StartBannerPage(const TAlbumImages& album);
  void StartFrameSetPage(const TAlbumImages& album);
  void AddBannerCell(const QString& thumbnail, const QString& page, const QStringList& lines);
  std::unique_ptr<ThtmlPage> NewPage(const QString& title, const QString& keywords, const QString& description,
                                     const QString& programId, const TWebLayoutDetails& part) const;
  void FinishPhotoPage(const QString& nextPage, TExportFileList& files);
  // Unless it exists and HTML is not forced: the page, or with the part's template the content
  // (nullptr: the whole page) poured into it.
  bool WritePage(const ThtmlPage& page, const ThtmlObject* content, const TWebLayoutDetails& part, const QString& name,
                 TExportFileList& files, QString* error);
  // Previous, home and next: the program's own pictures or the user's.
  std::array<QString, 3> NavigationButtons() const;
  void CopyStatic(const QString& file, const QString& folder, TExportFileList& files);
  QStringList TextLines(const TWebLayoutDetails& part, const TFoto& photo, const TAlbumImageItem& item) const;
  // Where the album's files go on its website; empty when the album has none.
  static int WebsiteOf(const TAlbumImages& album);
  // Logs in to the website and remembers its login and base folder for what follows.
  bool ConnectToWebsite(int websiteId, class TFtpClient& ftp, QString* error);
  // Upload steps; false stops the upload, with count.Error set unless it was cancelled.
  bool Connect(int websiteId, TFtpClient& ftp, TUploadCount& count, QString* error);
  bool EnterFolder(TFtpClient& ftp, const QString& remote, TUploadCount& count, QString* error);
  bool SendFile(TFtpClient& ftp, const QString& local, const TExportReport& report, TUploadCount& count,
                QString* error);
  // The website folder of a local folder below the export folder.
  QString RemoteFolder(const QString& localFolder) const;

  TExportValues fSettings;
  QString fExportDirectory;
  bool fHtml = false;
  bool fUpload = false;
  TExportImageStyle fStyle;
  quint32 fSeed = 0;
  int fLayoutType = -1;
  int fLargeSize = 0;
  int fThumbnailSize = 0;

  // The album at hand.
  QString fDirectory;
  TWebLayout fLayout;
  TWebNaming fNaming;
  QString fTitle;
  QString fIndexName;
  QString fBannerName;
  std::unique_ptr<ThtmlPage> fBannerPage;
  ThtmlPageTable* fBannerTable = nullptr;
  std::unique_ptr<ThtmlPage> fFrameSetPage;
  std::unique_ptr<TPendingPage> fPending;
  QString fPreviousPage;
  QString fFirstPage;
  int fSequence = 0;
  std::set<QString> fPages, fThumbnails, fLargeImages;
  TPictureQueue fPictures;
  // The website of the last album uploaded; its password stays in memory only.
  TFtpLogin fLogin;
  QString fSiteDirectory;
  struct TQueuedUpload {
    int WebsiteId = -1;
    QString File;
  };
  std::vector<TQueuedUpload> fUploadList;
  std::function<bool()> fCancelCheck;
  int fConnectTimeout = TFtpClient::DefaultConnectTimeout;
  int fStallTimeout = TFtpClient::DefaultStallTimeout;
  void Arm(TFtpClient& ftp) const;
};
