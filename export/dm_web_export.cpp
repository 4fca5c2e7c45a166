/*
 * Builds a web album's HTML pages and pictures one album at a time, then sends them by FTP to the
 * website of the album's category. Prepare is called once per run. For each album, BeginAlbum
 * loads the layout, resets the album state and starts the banner and frameset pages. AddImage then
 * adds each photo: it queues its pictures on fPictures and holds its page in fPending until the
 * next photo's page name is known. EndAlbum writes the last photo page, the banner and the
 * frameset, and waits for the pictures. UploadAlbum reads fDirectory and the name sets that
 * BeginAlbum clears, so it must run before the next BeginAlbum. QueueUpload and UploadList send
 * single files later, grouped by website.
 */
#include "export/dm_web_export.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/foto.h"
#include "catalogue/website.h"
#include "common/log.h"
#include "common/vx_utils.h"
#include "export/album_images.h"
#include "export/ftp_client.h"
#include "export/template_file.h"
#include "store/application_settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kGenerator = QStringLiteral("Quillora by Varnix");
// Put into TUploadCount::Error by every failed connection, folder change or send, unless the
// failure was a cancel.
const QString kUploadFailed = QStringLiteral("Connection to FTP-server failed,\nupload aborted");

// QDir::filePath returns an absolute name unchanged, so an absolute name ignores folder.
QString Join(const QString& folder, const QString& name) {
  return QDir(folder).filePath(name);
}

// The path from a page in fromFolder to a file, with "/" whatever the system.
QString RelativeLink(const QString& fromFolder, const QString& file) {
  // For example, from "/out/album1" to "/out/style.css" gives "../style.css".
  return QDir::fromNativeSeparators(QDir(fromFolder).relativeFilePath(file));
}

// Keeps the low 24 bits of the colour and drops the top byte: 0x02FF8040 becomes 0xFF8040.
int HtmlColor(TColor color) {
  return int(color & 0xFFFFFF);
}

}  // namespace

// A photo page waits for the next photo, whose page its "next" button names.
struct TdmWebExport::TPendingPage {
  // Owns the page until FinishPhotoPage writes it; NavigationCell points into Content and stays
  // valid after Content is moved into the page.
  std::unique_ptr<ThtmlPage> Page;
  std::unique_ptr<ThtmlPageTable> Content;  // the body's outer table, also the template's content
  ThtmlPageTableData* NavigationCell = nullptr;
  QString Name;
  // Empty for the first photo, so its page gets no "previous" button.
  QString Previous;
};

TdmWebExport::TdmWebExport() = default;

TdmWebExport::~TdmWebExport() = default;

// Only stores the run's settings; the per-album state is reset by BeginAlbum.
void TdmWebExport::Prepare(const TExportValues& settings, const QString& exportDirectory, bool html, bool upload,
                           const TExportImageStyle& style) {
  fStyle = style;
  fSettings = settings;
  fExportDirectory = exportDirectory;
  fHtml = html;
  fUpload = upload;
  fNaming = {settings.RenameFile, settings.ExportFilePrefix, settings.ExportFileNrDigits, settings.ExportCase};
}

// fDirectory must already be the album's folder: a style sheet is linked from there to its copy in
// the export root, where BeginAlbum copies it.
std::unique_ptr<ThtmlPage> TdmWebExport::NewPage(const QString& title, const QString& keywords,
                                                 const QString& description, const QString& programId,
                                                 const TWebLayoutDetails& part) const {
  auto page = std::make_unique<ThtmlPage>();
  page->SetTitle(title);
  page->AddMeta(QStringLiteral("KEYWORDS"), keywords);
  page->AddMeta(QStringLiteral("DESCRIPTION"), description + kMakerAddress);
  page->AddMeta(QStringLiteral("GENERATOR"), kGenerator);
  page->AddMeta(QStringLiteral("PROGRAMID"), programId);
  const TWebLayoutDetailsValues& v = part.Values;
  if (!v.Fstylesheet.isEmpty()) {
    page->SetStyleSheet(RelativeLink(fDirectory, Join(fExportDirectory, QFileInfo(v.Fstylesheet).fileName())));
  } else {
    page->SetBackgroundColor(HtmlColor(v.FBgColor));
    page->SetTextColor(HtmlColor(v.FFgColor));
    page->SetLinkColor(HtmlColor(v.Flink));
    page->SetActiveLinkColor(HtmlColor(v.FActive));
    page->SetVisitedLinkColor(HtmlColor(v.Fvisited));
    // Only the file name is used, because BeginAlbum copies the background image into the album
    // folder.
    if (!v.FBGImage.isEmpty()) page->SetBackgroundImage(QFileInfo(v.FBGImage).fileName());
  }
  return page;
}

// A missing source is skipped, and a failed copy leaves the file out of the list; when source and
// target are the same file, nothing is copied but the file is still listed.
void TdmWebExport::CopyStatic(const QString& file, const QString& folder, TExportFileList& files) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  const QString target = Join(folder, QFileInfo(file).fileName());
  if (QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    QDir().mkpath(folder);
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(file, target)) return;
    // Built-in pictures come out read-only; the next export replaces them.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
  }
  files.Add(target, folder, {}, true, true, -1, {});
}

// The order is previous, home, next; FinishPhotoPage indexes the array by this order.
std::array<QString, 3> TdmWebExport::NavigationButtons() const {
  const TWebLayoutValues& v = fLayout.Values;
  if (v.Farch_buttons)
    return {QStringLiteral(":/web/nav_prev.png"), QStringLiteral(":/web/nav_home.png"),
            QStringLiteral(":/web/nav_next.png")};
  return {v.Fnav_prev, v.Fnav_home, v.Fnav_next};
}

// Must come before any AddImage of the album. It clears the page sets, the pending page, the
// sequence and the links left by the previous album.
QString TdmWebExport::BeginAlbum(const TAlbumImages& album, const QString& directory, const QString& layout,
                                 TExportFileList& files) {
  fDirectory = QDir::cleanPath(directory);
  QDir().mkpath(fDirectory);
  fLayout.ClearWorkingList();
  fLayout.LoadFromBlobText(layout);
  // Run-level overrides win over the album's layout only when set: a type of 0 or more, and sizes
  // above 0.
  if (fLayoutType >= 0) fLayout.Values.flayouttype = fLayoutType;
  if (fLargeSize > 0) fLayout.Details.Values.FSize = fLargeSize;
  if (fThumbnailSize > 0) fLayout.ThumbnailPart().Values.FSize = fThumbnailSize;
  fPages.clear();
  fThumbnails.clear();
  fLargeImages.clear();
  fPending.reset();
  fPreviousPage.clear();
  fFirstPage.clear();
  fSequence = 0;
  const TAlbum& a = album.Album();
  fTitle = a.PageTitle().trimmed().isEmpty() ? a.DisplayText() : a.PageTitle().trimmed();
  fIndexName = WithLetterCase(a.PageName().trimmed().isEmpty() ? QStringLiteral("index.html") : a.PageName().trimmed(),
                              fSettings.ExportCase);
  // A gallery's banner page is its index itself. Otherwise "index.html" becomes
  // "index_banner.html", in the run's letter case.
  fBannerName = fLayout.IsGallery()
                    ? fIndexName
                    : WithLetterCase(QFileInfo(fIndexName).completeBaseName() + QStringLiteral("_banner.html"),
                                     fSettings.ExportCase);

  // The buttons and background images go into the album folder and the style sheets into the
  // export root; this matches the links NewPage writes.
  if (fHtml && fSettings.IncludeImages) {
    for (const QString& button : NavigationButtons()) CopyStatic(button, fDirectory, files);
    for (const TWebLayoutDetails* part : {static_cast<const TWebLayoutDetails*>(&fLayout.Banner),
                                          static_cast<const TWebLayoutDetails*>(&fLayout.Details),
                                          static_cast<const TWebLayoutDetails*>(&fLayout.Gallery)}) {
      CopyStatic(part->Values.FBGImage, fDirectory, files);
      CopyStatic(part->Values.Fstylesheet, fExportDirectory, files);
    }
  }
  // The album data is written only when it is not blank. If the write fails, the file is not
  // listed.
  if (fSettings.IncludeAlbumData && !a.Data().trimmed().isEmpty()) {
    const QString name = AppSettings().Text(TTextSetting::AlbumDataFileName);
    QFile data(Join(fDirectory, name.isEmpty() ? QStringLiteral("album.txt") : name));
    if (data.open(QIODevice::WriteOnly | QIODevice::Truncate) && data.write(a.Data().toUtf8()) >= 0) {
      data.close();
      files.Add(data.fileName(), fDirectory, {}, true, true, -1, {});
    }
  }
  StartBannerPage(album);
  // Only frame layouts get a frameset; for a gallery the banner page is the index page.
  if (!fLayout.IsGallery()) StartFrameSetPage(album);
  return a.WebAddress();
}

// The banner table is owned by fBannerPage; fBannerTable points into it until EndAlbum resets
// both.
void TdmWebExport::StartBannerPage(const TAlbumImages& album) {
  const TWebLayoutDetails& part = fLayout.ThumbnailPart();
  fBannerPage = NewPage(fTitle, QStringLiteral("photo, image, archive, banner, quill4"),
                        QStringLiteral("banner page with pictures, generated by quillora4, "),
                        QStringLiteral("QR41.webexport.banner"), part);
  const int type = fLayout.Values.flayouttype;
  // Links on the banner open in the frameset's "image" frame, which StartFrameSetPage names.
  if (!fLayout.IsGallery()) fBannerPage->SetTarget(QStringLiteral("image"));
  ThtmlPageTable& table = fBannerPage->AddTable(fSeed);
  table.SetClassName(QStringLiteral("bannerTable"));
  // Types 1 and 3 put the banner in a side column (see StartFrameSetPage), so they get one cell
  // per row. A gallery gets at least one column; any other type passes -1.
  table.SetCellsPerRow(type == 1 || type == 3 ? 1 : fLayout.IsGallery() ? std::max(1, fLayout.Values.fcolumns) : -1);
  table.SetHorizontalAlignment(1);
  table.SetVerticalAlignment(0);
  table.SetCellPadding(2);
  table.SetCellSpacing(2);
  table.SetBorder(0);
  fBannerTable = &table;
}

// The frame holding the banner is sized from the banner's FSize: with FSize 100, rows are "110,*"
// and columns "170,*". The image frame has no source until EndAlbum sets the first photo page.
void TdmWebExport::StartFrameSetPage(const TAlbumImages& album) {
  fFrameSetPage = NewPage(fTitle, QStringLiteral("photo, image, archive, frameset"),
                          QStringLiteral("frameset with banner and content page, generated by quillora 4, "),
                          QStringLiteral("QR21.webexport.frameset"), fLayout.Banner);
  const QString s10 = QString::number(fLayout.Banner.Values.FSize + 10);
  const QString s70 = QString::number(fLayout.Banner.Values.FSize + 70);
  ThtmlFrameSet& frames = fFrameSetPage->CreateFrameSet();
  const QString banner = QStringLiteral("banner");
  const QString image = QStringLiteral("image");
  // Type 1 puts the image left and the banner right, 2 the image above the banner, 3 the banner
  // left; any other type puts the banner on top.
  switch (fLayout.Values.flayouttype) {
    case 1:
      frames.SplitColumns(QStringLiteral("*,") + s70, image, {}, banner, fBannerName);
      break;
    case 2:
      frames.SplitRows(QStringLiteral("*,") + s10, image, {}, banner, fBannerName, QStringLiteral("0"),
                       QStringLiteral("0"));
      break;
    case 3:
      frames.SplitColumns(s70 + QStringLiteral(",*"), banner, fBannerName, image, {});
      break;
    default:
      frames.SplitRows(s10 + QStringLiteral(",*"), banner, fBannerName, image, {}, QStringLiteral("0"),
                       QStringLiteral("0"));
      break;
  }
}

// Each line is escaped and ends in "<BR>". An empty list tells callers to add no text cell.
QStringList TdmWebExport::TextLines(const TWebLayoutDetails& part, const TFoto& photo,
                                    const TAlbumImageItem& item) const {
  // Plain text made markup here: the lines are joined with "<BR>".
  QStringList lines;
  if (part.Values.FPhotoNo) lines << ThtmlObject::Escape(item.Caption) + QStringLiteral("<BR>");
  if (part.Values.FRemarks) {
    // The album's own caption for the photo says more than the photo's remarks.
    const QString remarks = item.Caption != photo.DisplayText() ? item.Caption : photo.Description();
    if (!remarks.trimmed().isEmpty()) lines << ThtmlObject::Escape(remarks) + QStringLiteral("<BR>");
  }
  if (part.Values.FLocation && !photo.Location().trimmed().isEmpty())
    lines << ThtmlObject::Escape(photo.Location()) + QStringLiteral("<BR>");
  return lines;
}

// Builds a nested cell in the banner table: a holder table, and inside it an image table with the
// linked thumbnail and, when there are lines, a text cell.
void TdmWebExport::AddBannerCell(const QString& thumbnail, const QString& page, const QStringList& lines) {
  const TWebLayoutDetails& part = fLayout.ThumbnailPart();
  const bool styled = !part.Values.Fstylesheet.isEmpty();
  const int type = fLayout.Values.flayouttype;
  ThtmlPageTableData& cell = fBannerTable->AddCell();
  ThtmlPageTable& holder = cell.AddTable(fSeed);
  holder.SetCellsPerRow(1);
  // Only an unstyled type 5 gets the framed "galleryTable" look; a style sheet sets the look
  // itself.
  if (type == 5 && !styled) {
    holder.SetClassName(QStringLiteral("galleryTable"));
    holder.SetBorder(2);
  }
  ThtmlPageTable& images = holder.AddCell().AddTable(fSeed);
  images.SetClassName(QStringLiteral("bannerImageTable"));
  images.SetCellsPerRow(1);
  images.SetHorizontalAlignment(1);
  images.SetVerticalAlignment(0);
  images.SetCellPadding(0);
  images.SetCellSpacing(0);
  images.SetBorder(part.Values.FBorder && !styled ? part.Values.FBorderSize : 0);
  ThtmlPageTableData& imageCell = images.AddCell();
  imageCell.SetClassName(QStringLiteral("bannerImage"));
  if (!styled) imageCell.SetBackgroundColor(HtmlColor(part.Values.FImgBgColor));
  // Types 0 and 1 target the "image" frame, types 4 and above open the page in place, and types 2
  // and 3 pass no target.
  const QString target = type <= 1 ? QStringLiteral("image") : type >= 4 ? QStringLiteral("_self") : QString();
  imageCell.AddLinkedImage(thumbnail, page, target);
  if (!lines.isEmpty()) {
    ThtmlPageTableData& textCell = images.AddCell();
    if (!styled) textCell.SetBackgroundColor(HtmlColor(part.Values.FTxtBgColor));
    textCell.AddHtml(lines.join(QString())).SetClassName(QStringLiteral("bannerText"));
  }
}

bool TdmWebExport::AddImage(const TAlbumImages& album, const TAlbumImageItem& item, const QString& file,
                            TExportFileList& files, QString* error) {
  // A photo that is no longer in the archive comes back with another id. It is rejected before
  // fSequence grows, so numbering counts only the photos added.
  const auto photo = TPersObj::CreateLoaded<TFoto>(item.PhotoId);
  if (photo->Id() != item.PhotoId) {
    if (error) *error = QStringLiteral("the photo is no longer in the archive");
    return false;
  }
  ++fSequence;
  const TPlaceholderValues values = TdmTemplate::PhotoValues(*photo, fSequence);
  const QString base = PhotoImageBase(file, fNaming, fSequence, values);
  const QString large = LargeImageName(base, fNaming);
  const QString small = SmallImageName(base, fNaming);
  const QString pageName = PhotoPageName(file, fNaming);
  const TWebLayoutDetails& details = fLayout.Details;
  const TWebLayoutDetails& thumbs = fLayout.ThumbnailPart();

  // The pictures, on a worker thread; the page only needs their names.
  if (fSettings.IncludeImages) {
    std::vector<TSaveImageTarget> targets;
    const QString largePath = Join(fDirectory, large);
    if (!QFileInfo::exists(largePath) || fSettings.ForceImages)
      targets.push_back({largePath, LargePictureOptions(details, fSettings, fStyle, *photo, values)});
    const QString smallPath = Join(fDirectory, small);
    if (fSettings.IncludeThumbnails && (!QFileInfo::exists(smallPath) || fSettings.ForceImages))
      targets.push_back({smallPath, ThumbnailOptions(thumbs)});
    const bool batch = fSettings.ExecuteBatch && !fSettings.BatchFile.isEmpty();
    // The batch step gets the large picture's path and runs only when batch execution is on and a
    // batch file is set.
    fPictures.Add(file, std::move(targets),
                  {batch ? fSettings.BatchFile : QString(), largePath, fSettings.BatchInclThumbs});
    fLargeImages.insert(large);
    files.Add(largePath, fDirectory, {}, false, true, item.PhotoId, {});
    if (fSettings.IncludeThumbnails) {
      fThumbnails.insert(small);
      files.Add(smallPath, fDirectory, {}, true, true, item.PhotoId, {});
    }
  }

  // The photo's page; written once the next photo's page name is known.
  FinishPhotoPage(pageName, files);
  QStringList keywords;
  // Each keyword ends in a comma: "tree" and "sky" give "tree,sky,".
  for (const QString& keyword : photo->KeywordTexts()) keywords << keyword + QLatin1Char(',');
  auto page = NewPage(fTitle, QStringLiteral("photo, image, archive, content, quill4"),
                      QStringLiteral("image page with picture, generated by quillora 4, "),
                      QStringLiteral("QR41.webexport.image"), details);
  page->AddMeta(QStringLiteral("keywords"), keywords.join(QString()));
  page->AddMeta(QStringLiteral("description"),
                item.Caption + QStringLiteral(": ") + photo->Description() + QLatin1Char('@') + photo->Location());
  const bool styled = !details.Values.Fstylesheet.isEmpty();
  auto content = std::make_unique<ThtmlPageTable>(fSeed);
  content->SetClassName(QStringLiteral("detailsTable"));
  content->SetCellsPerRow(1);
  content->SetHorizontalAlignment(1);
  content->SetVerticalAlignment(0);
  content->SetCellPadding(2);
  content->SetCellSpacing(2);

  auto pending = std::make_unique<TPendingPage>();
  pending->Name = pageName;
  pending->Previous = fPreviousPage;
  if (fLayout.Values.Fnavigation && fLayout.Values.FNavButtonsAtTop) pending->NavigationCell = &content->AddCell();
  ThtmlPageTable& imageTable = content->AddCell().AddTable(fSeed);
  imageTable.SetClassName(QStringLiteral("detailsImageTable"));
  imageTable.SetCellsPerRow(1);
  imageTable.SetHorizontalAlignment(1);
  imageTable.SetVerticalAlignment(0);
  imageTable.SetCellPadding(0);
  imageTable.SetCellSpacing(0);
  if (!styled) {
    imageTable.SetBorder(details.Values.FBorder ? details.Values.FBorderSize : 0);
    imageTable.SetBorderColor(HtmlColor(details.Values.FBorderColor));
  }
  ThtmlPageTableData& imageCell = imageTable.AddCell();
  imageCell.SetClassName(QStringLiteral("details_image"));
  if (!styled) imageCell.SetBackgroundColor(HtmlColor(details.Values.FImgBgColor));
  QString alt;
  if (fLayout.Values.FshowAlt) {
    // The EXIF part is added only when the photo has stored EXIF data.
    const QString exif = photo->ExifXml().trimmed().isEmpty()
                             ? QString()
                             : QStringLiteral(",[ %1 | %2 | %3 ]")
                                   .arg(photo->ExifExposure(), photo->ExifAperture(), photo->ExifFocalLength());
    // Reads entries 1 and 2 of the placeholder values, so PhotoValues must return at least three.
    alt = QStringLiteral("%1 @ %2, %3/%4%5")
              .arg(item.Caption, photo->Location(), values.at(1).second, values.at(2).second, exif);
  }
  imageCell.AddImage(large, alt);
  const QStringList lines = TextLines(details, *photo, item);
  if (!lines.isEmpty()) {
    ThtmlPageTableData& textCell = imageTable.AddCell();
    if (!styled) textCell.SetBackgroundColor(HtmlColor(details.Values.FTxtBgColor));
    textCell.AddHtml(lines.join(QString())).SetClassName(QStringLiteral("detailsText"));
  }
  if (fLayout.Values.Fnavigation && !fLayout.Values.FNavButtonsAtTop) pending->NavigationCell = &content->AddCell();
  pending->Page = std::move(page);
  pending->Content = std::move(content);
  fPending = std::move(pending);

  // The banner shows the thumbnail when thumbnails are made, else the large picture scaled, with
  // the thumbnail part's text options.
  AddBannerCell(fSettings.IncludeThumbnails ? small : large, pageName, TextLines(thumbs, *photo, item));
  if (fFirstPage.isEmpty()) fFirstPage = pageName;
  fPreviousPage = pageName;
  return true;
}

// nextPage is empty when called from EndAlbum, so the last page gets no "next" button; a button
// with no image or no link is left out.
void TdmWebExport::FinishPhotoPage(const QString& nextPage, TExportFileList& files) {
  if (!fPending) return;
  TPendingPage& p = *fPending;
  if (p.NavigationCell) {
    ThtmlPageTable& buttons = p.NavigationCell->AddTable(fSeed);
    buttons.SetHorizontalAlignment(1);
    auto button = [&](const QString& image, const QString& href) {
      if (image.isEmpty() || href.isEmpty()) return;
      // Only the file name is linked, because the buttons were copied into the album folder.
      ThtmlImage& link = buttons.AddCell().AddLinkedImage(QFileInfo(image).fileName(), href, QStringLiteral("_self"));
      link.SetClassName(QStringLiteral("navimage"));
    };
    const std::array<QString, 3> images = NavigationButtons();
    button(images[0], p.Previous);
    // Only a gallery gets a home button, back to its index page.
    if (fLayout.IsGallery()) button(images[1], fIndexName);
    button(images[2], nextPage);
  }
  QString error;
  ThtmlPageTable& content = p.Page->Add(std::move(p.Content));
  // The page is assembled even without HTML output, so the pending state is always cleared; a
  // write error is not reported.
  if (fHtml) WritePage(*p.Page, &content, fLayout.Details, p.Name, files, &error);
  fPending.reset();
}

// Answers true for a page that was kept or written. Only then does the page join fPages and the
// file list.
bool TdmWebExport::WritePage(const ThtmlPage& page, const ThtmlObject* content, const TWebLayoutDetails& part,
                             const QString& name, TExportFileList& files, QString* error) {
  const QString path = Join(fDirectory, name);
  bool ok = false;
  // An existing page is left alone unless HTML is forced; it still counts as written so that the
  // upload sends it.
  if (QFileInfo::exists(path) && !fSettings.ForceHtml) {
    // Kept as it is, and still part of the album: it goes up with the rest.
    fPages.insert(name);
    files.Add(path, fDirectory, {}, true, true, -1, {});
    return true;
  }
  // A template is used only when there is content to put into it and the template file exists;
  // otherwise the page saves itself.
  if (content && part.Values.FUseTemplate && QFileInfo(part.Values.FTemplateFile).isFile()) {
    QFile in(part.Values.FTemplateFile);
    if (in.open(QIODevice::ReadOnly)) {
      const QString text =
          TTemplateFile::For(part.Values.FTemplateFile)
              .Fill(QString::fromUtf8(in.readAll()), part.Values.FTemplateFile,
                    {part.Values.FTemplateContent, part.Values.FTemplateTitle, part.Values.FTemplateDate},
                    {content->Render(0), ThtmlObject::Escape(page.Title()),
                     QDate::currentDate().toString(vx_utils::SystemDateFormat())});
      // Never a half-written page: the old one stays until the new one is complete.
      QSaveFile out(path);
      // Template pages are written in Windows-1252, whatever the template's UTF-8 reading held.
      const QByteArray bytes = ToWindows1252(text);
      ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
      if (!ok && error) *error = out.errorString();
    }
  } else {
    ok = page.Save(path, error);
  }
  if (ok) {
    fPages.insert(name);
    files.Add(path, fDirectory, {}, true, true, -1, {});
  }
  return ok;
}

std::vector<TWebImageError> TdmWebExport::EndAlbum(const TAlbumImages& album, TExportFileList& files) {
  // Writes the last photo page, which has no photo after it.
  FinishPhotoPage({}, files);
  if (fHtml) {
    QString error;
    // With no photos, fFirstPage is empty and the image frame stays without a source.
    if (fFrameSetPage && fFrameSetPage->FrameSet())
      for (const auto& frame : fFrameSetPage->FrameSet()->Frames())
        if (frame->Name() == QLatin1String("image")) frame->SetSource(fFirstPage);
    // The banner page's content is its outer table, for a template too.
    if (fBannerPage)
      WritePage(*fBannerPage, fBannerPage->Children().empty() ? nullptr : fBannerPage->Children().front().get(),
                fLayout.ThumbnailPart(), fBannerName, files, &error);
    if (fFrameSetPage) WritePage(*fFrameSetPage, nullptr, fLayout.Banner, fIndexName, files, &error);
  }
  // Waits for every queued picture of the album before the caller uploads or reads its files.
  std::vector<TWebImageError> failed = fPictures.Wait();
  fBannerPage.reset();
  fFrameSetPage.reset();
  // It pointed into the banner page just released.
  fBannerTable = nullptr;
  return failed;
}

// Gives -1 when the album has no category; ConnectToWebsite rejects any id of 0 or below.
int TdmWebExport::WebsiteOf(const TAlbumImages& album) {
  const TAlbumCategory* category = album.Category();
  return category ? category->PathInfo().WebsiteId : -1;
}

// error must not be null. fLogin is cleared first, so after a failure UploadFile has no host to
// use.
bool TdmWebExport::ConnectToWebsite(int websiteId, TFtpClient& ftp, QString* error) {
  fLogin = {};
  if (websiteId <= 0) {
    *error = QStringLiteral("the album's category publishes to no website");
    return false;
  }
  const auto site = TPersObj::CreateLoaded<TWebsite>(websiteId);
  if (site->Id() != websiteId || site->FtpHost().trimmed().isEmpty()) {
    *error = QStringLiteral("the website has no FTP host");
    return false;
  }
  // Always port 21, with the site's own user, password and passive setting.
  fLogin = {site->FtpHost().trimmed(), 21, site->UserId(), site->Password(), site->PassiveFtp()};
  fSiteDirectory = site->HtmlDir().trimmed();
  return ftp.Connect(fLogin, error);
}

// For example, with export root "/out", local folder "/out/trips/summer" and site folder
// "htdocs/", the result is "htdocs/trips/summer". The root itself, or a folder outside it, maps to
// the site folder, or to "/" when that is empty.
QString TdmWebExport::RemoteFolder(const QString& localFolder) const {
  QString relative = QDir::fromNativeSeparators(QDir(fExportDirectory).relativeFilePath(localFolder));
  if (relative == QLatin1String(".") || relative.startsWith(QLatin1String(".."))) relative.clear();
  QString base = fSiteDirectory;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  if (relative.isEmpty()) return base.isEmpty() ? QStringLiteral("/") : base;
  return base + QLatin1Char('/') + relative;
}

// Sends one file; false stops the upload: a failure sets count.Error, a cancel leaves it empty.
bool TdmWebExport::SendFile(TFtpClient& ftp, const QString& local, const TExportReport& report, TUploadCount& count,
                            QString* error) {
  const QString name = QFileInfo(local).fileName();
  // The report comes before the send; true cancels and leaves count.Error empty.
  if (report && report(name)) return false;
  qint64 sent = 0;
  if (!ftp.Upload(local, name, &sent, error)) {
    if (ftp.LastFailure() != TFtpFailure::Cancelled) count.Error = kUploadFailed;
    return false;
  }
  ++count.Files;
  count.Bytes += sent;
  return true;
}

void TdmWebExport::Arm(TFtpClient& ftp) const {
  // A cancel check is passed on only when one was set; the timeouts always are.
  if (fCancelCheck) ftp.SetCancelCheck(fCancelCheck);
  ftp.SetTimeouts(fConnectTimeout, fStallTimeout);
}

bool TdmWebExport::Connect(int websiteId, TFtpClient& ftp, TUploadCount& count, QString* error) {
  Arm(ftp);
  if (ConnectToWebsite(websiteId, ftp, error)) return true;
  if (ftp.LastFailure() != TFtpFailure::Cancelled) count.Error = kUploadFailed;
  return false;
}

bool TdmWebExport::EnterFolder(TFtpClient& ftp, const QString& remote, TUploadCount& count, QString* error) {
  if (ftp.ChangeDirectory(remote, true, error)) return true;
  if (ftp.LastFailure() != TFtpFailure::Cancelled) count.Error = kUploadFailed;
  return false;
}

// Call after EndAlbum: fPages is filled by the page writes there, and every queued picture is then
// finished.
TUploadCount TdmWebExport::UploadAlbum(const TAlbumImages& album, const TExportFileList& files,
                                       const TExportReport& report) {
  TUploadCount count;
  // What goes up, folder by folder: the album's own files and the style sheets at the root.
  std::map<QString, std::set<QString>> byFolder;
  for (const std::set<QString>* names : {&fPages, &fThumbnails, &fLargeImages})
    for (const QString& name : *names) byFolder[fDirectory].insert(name);
  // Every finished entry of the file list goes up from its own folder; this brings in the style
  // sheets in the export root.
  for (int i = 0; i < files.Count(); ++i) {
    const TExportFileInfo& file = *files.Entry(i);
    if (file.Done() && QFileInfo(file.TargetPath()).isFile())
      byFolder[QDir::cleanPath(QFileInfo(file.TargetPath()).absolutePath())].insert(
          QFileInfo(file.TargetPath()).fileName());
  }

  TFtpClient ftp;
  QString error;
  bool going = Connect(WebsiteOf(album), ftp, count, &error);
  for (auto it = byFolder.begin(); going && it != byFolder.end(); ++it) {
    const auto& [folder, names] = *it;
    const QString remote = RemoteFolder(folder);
    going = EnterFolder(ftp, remote, count, &error);
    // Only the album's own folder is tidied, and only of files this upload does not replace: the
    // website's base folder and whatever else lives there stay.
    if (going && folder == fDirectory && remote != RemoteFolder(fExportDirectory)) {
      if (const auto listed = ftp.List(&error)) {
        for (const TFtpEntry& entry : *listed) {
          if (entry.IsDirectory || names.count(entry.Name)) continue;
          if (ftp.Delete(entry.Name, &error)) {
            ++count.RemovedFiles;
            count.RemovedBytes += std::max<qint64>(0, entry.Size);
            Log(QStringLiteral("TdmWebExport.UploadAlbum"), QStringLiteral("removed %1/%2").arg(remote, entry.Name));
          }
        }
      }
    }
    for (auto name = names.begin(); going && name != names.end(); ++name) {
      const QString local = Join(folder, *name);
      // A name whose local file is gone is skipped; the first failed or cancelled send ends the
      // whole upload.
      if (QFileInfo(local).isFile()) going = SendFile(ftp, local, report, count, &error);
    }
  }
  if (!count.Error.isEmpty()) Log(QStringLiteral("TdmWebExport.UploadAlbum"), error);
  ftp.Close();
  return count;
}

// Reuses the login and site folder of the last ConnectToWebsite; without one the upload fails at
// once.
TUploadCount TdmWebExport::UploadFile(const QString& file, const TExportReport& report) {
  TUploadCount count;
  if (fLogin.Host.isEmpty()) {
    count.Error = kUploadFailed;
    return count;
  }
  TFtpClient ftp;
  Arm(ftp);
  QString error;
  if (!ftp.Connect(fLogin, &error)) {
    count.Error = kUploadFailed;
  } else if (EnterFolder(ftp, RemoteFolder(QFileInfo(file).absolutePath()), count, &error)) {
    SendFile(ftp, file, report, count, &error);
  }
  if (!count.Error.isEmpty()) Log(QStringLiteral("TdmWebExport.UploadFile"), error);
  ftp.Close();
  return count;
}

void TdmWebExport::QueueUpload(const TAlbumImages& album, const QString& file) {
  fUploadList.push_back({WebsiteOf(album), QDir::cleanPath(QFileInfo(file).absoluteFilePath())});
}

TUploadCount TdmWebExport::UploadList(const TExportReport& report) {
  TUploadCount count;
  std::vector<TQueuedUpload> list;
  // Swapping empties the queue even when the upload stops early, so a later run does not send
  // these files again.
  list.swap(fUploadList);
  TFtpClient ftp;
  QString error;
  // Website ids from WebsiteOf are -1 or positive, so the first existing file always connects.
  int website = 0;  // no id: the first file connects
  QString remote;
  bool going = true;
  for (auto item = list.begin(); going && item != list.end(); ++item) {
    // A queued file that no longer exists is skipped without counting.
    if (!QFileInfo(item->File).isFile()) continue;
    // Files are sent in queued order, so alternating websites reconnect each time the id changes.
    if (item->WebsiteId != website) {
      ftp.Close();
      website = item->WebsiteId;
      remote.clear();
      going = Connect(website, ftp, count, &error);
      // Names the host in the error; on a cancel count.Error stays empty and the message is not
      // set.
      if (!count.Error.isEmpty())
        count.Error = QStringLiteral("Connection to FTP-server \"%1\" failed,\nupload aborted").arg(fLogin.Host);
      if (!going) break;
    }
    // Listed files join folders that their album's upload has just filled: nothing there is removed.
    const QString folder = RemoteFolder(QFileInfo(item->File).absolutePath());
    // The folder is entered only when it differs from the last file's folder.
    if (folder != remote) going = EnterFolder(ftp, folder, count, &error);
    remote = folder;
    if (going) going = SendFile(ftp, item->File, report, count, &error);
  }
  if (!count.Error.isEmpty()) Log(QStringLiteral("TdmWebExport.UploadList"), error);
  ftp.Close();
  return count;
}
