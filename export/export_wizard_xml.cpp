#include "export/export_wizard_xml.h"

#include "catalogue/album_category.h"
#include "store/application_settings.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The album rows list every album, not those of one category.
constexpr int kEveryAlbum = 0;

}  // namespace

TExportWizardXmlModel::TExportWizardXmlModel(TdmMain& main, TApplicationSettings& app)
    : TExportWizardSelection(main), fApp(app), fImageText(app.Text(TTextSetting::CopyrightText)), fExport(main) {
  SetMode(TExportSelection::AlbumCategory);
}

TExportWizardXmlModel::~TExportWizardXmlModel() = default;

std::vector<TExportSelection> TExportWizardXmlModel::Modes() {
  return {TExportSelection::AlbumCategory, TExportSelection::OneAlbum, TExportSelection::UserSelection};
}

QString TExportWizardXmlModel::ModeDescription(TExportSelection mode) {
  switch (mode) {
    case TExportSelection::AlbumCategory:
      return QStringLiteral("Select 1 or more albums of an album-category  and write the contents to  one XML-file");
    case TExportSelection::OneAlbum:
      return QStringLiteral("Select 1 album and write the contents to a XML-file");
    case TExportSelection::UserSelection:
      return QStringLiteral(
          "Select 1 or more pictures by dropping it from an image-browser and create a web-page of it");
    case TExportSelection::Categories:
      break;
  }
  // Categories is not among Modes, so it gets no description.
  return {};
}

QString TExportWizardXmlModel::PageCaption(TXmlWizardPage page) {
  switch (page) {
    case TXmlWizardPage::Albums:
      return QStringLiteral("Album selection|Select the albums you want to publish by clicking the checkbox");
    case TXmlWizardPage::Images:
      return QStringLiteral("Image selection|Check the images yuo want to publish and/or drag them in the right order");
    case TXmlWizardPage::XmlFile:
      return QStringLiteral("Specify XML-output|Select the XML-outputfile");
    // Other pages get an empty caption.
    default:
      return {};
  }
}

bool TExportWizardXmlModel::PageHidden(TXmlWizardPage page) const {
  return page == TXmlWizardPage::Albums && Mode() == TExportSelection::UserSelection;
}

void TExportWizardXmlModel::EnterPage(TXmlWizardPage page) {
  // The picker follows the marks made on the album page.
  if (page == TXmlWizardPage::Images) {
    BuildPicker();
    return;
  }
  if (page != TXmlWizardPage::Albums) return;
  if (Mode() == TExportSelection::OneAlbum) {
    if (fAlbumsListedFor != kEveryAlbum) {
      ListAlbums(std::nullopt);
      fAlbumsListedFor = kEveryAlbum;
    }
    return;
  }
  fCategories.clear();
  // The category list is rebuilt on every entry; only categories whose loaded object reports the
  // requested id are kept.
  for (int id : fAlbums.CategoryIds()) {
    const auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
    if (category->Id() == id) fCategories.push_back({id, category->Name()});
  }
  const bool listed =
      std::any_of(fCategories.begin(), fCategories.end(), [this](const TIdName& c) { return c.Id == CategoryId(); });
  // A current category that is not listed gives way to the first one, or -1 when there is none,
  // which lists the albums in no category. A listed one relists only when the rows hold another
  // list: current 4 with rows for 4 does nothing, while rows left at kEveryAlbum by "One Album"
  // are relisted.
  if (!listed)
    SetCategory(fCategories.empty() ? -1 : fCategories.front().Id);
  else if (fAlbumsListedFor != CategoryId())
    SetCategory(CategoryId());
}

void TExportWizardXmlModel::SetCategory(int categoryId) {
  SetCurrentCategory(categoryId);
  // Outside "Album category" only the current category changes; the rows stay as they are.
  if (Mode() != TExportSelection::AlbumCategory) return;
  ListAlbums(categoryId);
  fAlbumsListedFor = categoryId;
}

void TExportWizardXmlModel::SetXmlFile(const QString& file) {
  const QString trimmed = file.trimmed();
  // "out" becomes "out.xml", "out.txt" stays, and empty input stays empty, so XmlFileCheck then
  // fails.
  fXmlFile = !trimmed.isEmpty() && QFileInfo(trimmed).suffix().isEmpty() ? trimmed + QStringLiteral(".xml") : trimmed;
}

QString TExportWizardXmlModel::AlbumCheck() const {
  // Only "One Album" needs a checked album; in "Album category" no mark passes this check.
  return Mode() == TExportSelection::OneAlbum && !AnyAlbumChecked() ? QStringLiteral("Album selection is required")
                                                                    : QString();
}

QString TExportWizardXmlModel::XmlFileCheck() const {
  return fXmlFile.isEmpty() ? QStringLiteral("XML-File is required") : QString();
}

bool TExportWizardXmlModel::Run(const TAlbumXmlExport::TProgress& progress,
                                const TAlbumXmlExport::TQuestion& question) {
  // Stored even when the image text is off.
  fApp.SetText(TTextSetting::CopyrightText, fImageText);
  // Empties the picker; a later run would first need BuildPicker again.
  std::vector<std::unique_ptr<TAlbumImages>> albums = TakePickerAlbums();
  // The wizard exists to give the described albums their pictures: the large ones and the
  // thumbnails the document names are written where they are missing.
  TExportValues v;
  v.IncludeImages = true;
  v.IncludeThumbnails = true;
  v.UseImageText = fUseImageText;
  v.ImageText = fUseImageText ? fImageText : QString();
  // A relative name resolves against the current working directory; the result is fExport's.
  return fExport.Run(v, albums, QFileInfo(fXmlFile).absoluteFilePath(), progress, question);
}

TExportWizardProgress TExportWizardXmlModel::ProgressOf(const TAlbumXmlExport& run) {
  TExportWizardProgress p;
  p.OverallPercent = ExportPercent(run.Position(), run.Total());
  // Goes through ExportPercent, so ItemPercent is always 0..100 here and never the -1 that leaves
  // the bar unchanged.
  p.ItemPercent = ExportPercent(run.ItemPosition(), run.ItemTotal());
  p.Line1 = run.StatusText();
  p.Line2 = run.ItemText();
  if (run.LastWasMessage()) p.Message = run.Message();
  return p;
}
