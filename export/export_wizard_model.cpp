/*
 * Backs the export wizard: the saved values of one export kind, the selection mode, the category
 * and album lists, and the control states derived from them, turned into a run at the end.
 * ApplyKind loads a kind's saved values. Value changes go through Change and mode changes through
 * SetMode, so ApplyRules recomputes fControls from the values, the mode and whether the photo
 * order program exists. EnterPage rebuilds lists only when the category changed since they were
 * built. MayLeave and the three checks gate the pages. Run stores the settings, then hands the
 * run's albums to one controller that is kept, and ProgressOf reads it while it works.
 */
#include "export/export_wizard_model.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "common/log.h"
#include "store/application_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

QString WithSeparator(const QString& folder) {
  // Empty stays empty and either separator counts as trailing; otherwise the platform separator is
  // appended, so "/data/out" becomes "/data/out/".
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QDir::separator();
}

// The file name of a path written with either separator (older settings hold Windows paths).
QString FileNamePart(const QString& path) {
  static const QRegularExpression kSeparator(QStringLiteral("[/\\\\]"));
  // Text after the last separator of either kind: "C:\batch\run.bat" gives "run.bat"; a path
  // without separators is answered whole.
  return path.section(kSeparator, -1);
}

}  // namespace

TExportWizardModel::TExportWizardModel(TdmMain& main, TExportKind kind, TApplicationSettings& app,
                                       const QDateTime& start)
    : TExportWizardSelection(main), fApp(app), fKind(kind), fStart(start) {
  ApplyKind(kind);
}

TExportWizardModel::~TExportWizardModel() = default;

TExportSettings& TExportWizardModel::KindObject() const {
  return KindSettings(fApp, fKind);
}

void TExportWizardModel::ApplyKind(TExportKind kind) {
  fKind = kind;
  const TExportValues& saved = KindObject().Values();
  TExportValues v = saved;
  // The working copy drops a blank or missing directory; the saved values keep it until
  // StoreSettings.
  if (v.Directory.trimmed().isEmpty() || !QDir(v.Directory).exists()) v.Directory.clear();
  // The base SetMode is called because this class's SetMode would run ApplyRules on the previous
  // kind's values; ApplyRules runs once below, with v in place.
  TExportWizardSelection::SetMode(SelectionOf(saved.ExportSelection));
  SetCurrentAlbum(saved.AlbumId);
  SetCurrentCategory(saved.CategoryId);
  UpdateDefaultDirectory();
  // -2 matches no category, not even -1, so the next EnterPage lists both pages again.
  fCategoriesListedFor = fAlbumsListedFor = -2;

  fBatchPrograms = fApp.BatchPrograms();
  // Settings hold the batch file as a full path; it is matched by file name against the programs
  // offered, and -1 means none chosen or not found.
  fBatchProgram = saved.BatchFile.isEmpty() ? -1 : int(fBatchPrograms.indexOf(FileNamePart(saved.BatchFile)));

  ApplyKindDestinations(kind, v.ExportDestinations);
  fControls.Values = v;
  ApplyRules();
}

void TExportWizardModel::OpenedForSelection() {
  // Only the Disk kind changes: opened on a selection, it exports into category folders with the
  // pictures and keeps the selection afterwards.
  if (fKind != TExportKind::Disk) return;
  Change([](TExportValues& v) {
    v.UseCatDirectories = true;
    v.IncludeImages = true;
    v.ClearExportAfter = false;
  });
}

TExportWizardPage TExportWizardModel::OpenForAlbum(int categoryId, int albumId) {
  // With no category given, the album's own is used when the album is found; otherwise -1 goes on.
  if (categoryId == -1) {
    const auto album = TPersObj::CreateLoaded<TAlbum>(albumId);
    if (album->Id() == albumId) categoryId = album->CategoryId();
  }
  SetCurrentAlbum(albumId);
  // The mode is set before SetCategory, which chooses which list to build by mode.
  SetMode(TExportSelection::OneAlbum);
  SetCategory(categoryId);
  UnlockPicker();
  BuildPicker();
  OpenedForSelection();
  return TExportWizardPage::Images;
}

TExportWizardPage TExportWizardModel::OpenForCategory(int categoryId) {
  // A category id of 0 or below, or a category without albums, goes to category choice instead.
  const bool hasAlbums = categoryId > 0 && !fAlbums.AlbumNames(categoryId).empty();
  SetMode(hasAlbums ? TExportSelection::AlbumCategory : TExportSelection::Categories);
  SetCategory(categoryId);
  OpenedForSelection();
  return hasAlbums ? TExportWizardPage::Albums : TExportWizardPage::Categories;
}

QString TExportWizardModel::IntroductionText() {
  return QStringLiteral(
      "The Export wizard enables you to export to different locations and different formats in one go.\n"
      "\n"
      "So you can export 1 or more categories or albums or a user selection to the internet and/or local disk "
      "and/or \n"
      "CD/DVD, possibly with generated HTML pages, eventually accompanied by XML etc.");
}

void TExportWizardModel::EnterPage(TExportWizardPage page) {
  const int category = CategoryId();
  switch (page) {
    case TExportWizardPage::Categories:
      // -1 is always listed again; otherwise only a changed category rebuilds, so check marks
      // survive page changes.
      if (fCategoriesListedFor != category || category == -1) ListCategories();
      break;
    case TExportWizardPage::Albums:
      if (fAlbumsListedFor != category || category == -1) {
        ListAlbums(category);
        fAlbumsListedFor = category;
      }
      break;
    case TExportWizardPage::Images:
      // The image list is rebuilt on every visit.
      BuildPicker();
      break;
    default:
      break;
  }
}

bool TExportWizardModel::MayLeave(TExportWizardPage page) const {
  switch (page) {
    case TExportWizardPage::Categories:
      return std::any_of(fCategoryRows.begin(), fCategoryRows.end(),
                         [](const TExportCategoryRow& r) { return r.Checked; });
    case TExportWizardPage::Albums:
      return AnyAlbumChecked();
    case TExportWizardPage::Images:
      return AnyImageChecked();
    default:
      // Pages without a list of their own can always be left.
      return true;
  }
}

void TExportWizardModel::SetMode(TExportSelection mode) {
  TExportWizardSelection::SetMode(mode);
  // The mode changes which controls apply, so the rules run again.
  ApplyRules();
}

bool TExportWizardModel::PhotoOrderAppExists() const {
  const QString app = fApp.Text(TTextSetting::PhotoOrderApp).trimmed();
  // The trimmed setting must name an existing file.
  return !app.isEmpty() && QFileInfo::exists(app);
}

void TExportWizardModel::ApplyRules() {
  // The whole of fControls, Values included, is replaced by what ExportControls answers.
  fControls = ExportControls({fControls.Values, Mode(), PhotoOrderAppExists()});
}

void TExportWizardModel::Change(const std::function<void(TExportValues&)>& change) {
  // Every value change goes through here, so control states are recomputed on every edit.
  change(fControls.Values);
  ApplyRules();
}

void TExportWizardModel::SetDestination(TExportDestination destination, bool on) {
  Change([=](TExportValues& v) { v.ExportDestinations.set(size_t(destination), on); });
}

void TExportWizardModel::SetAllDestinations(bool on) {
  // Remembered apart from the bits, which every single destination toggle also changes.
  fAllDestinations = on;
  Change([on](TExportValues& v) {
    if (on)
      v.ExportDestinations.set();
    else
      v.ExportDestinations.reset();
  });
}

void TExportWizardModel::SetBatchProgram(int index) {
  // Any index outside the list means no program.
  fBatchProgram = index >= 0 && index < fBatchPrograms.size() ? index : -1;
}

void TExportWizardModel::SetCategory(int categoryId) {
  SetCurrentCategory(categoryId);
  // The default directory follows the category, and the list the mode needs is built at once; a
  // user selection has none.
  UpdateDefaultDirectory();
  switch (Mode()) {
    case TExportSelection::Categories:
      ListCategories();
      break;
    case TExportSelection::AlbumCategory:
    case TExportSelection::OneAlbum:
      ListAlbums(categoryId);
      fAlbumsListedFor = categoryId;
      break;
    case TExportSelection::UserSelection:
      break;
  }
}

void TExportWizardModel::ListCategories() {
  // Check marks are kept by category id across a rebuild; categories no longer listed lose theirs.
  std::set<int> checked;
  for (const TExportCategoryRow& row : fCategoryRows)
    if (row.Checked) checked.insert(row.Category.Id);
  std::vector<TExportCategoryRow> rows;
  for (const TCategoryListRow& category : fAlbums.ChildCategories(CategoryId()))
    rows.push_back({category, checked.count(category.Id) > 0});
  // Rows are the child categories of the current one.
  fCategoryRows = std::move(rows);
  fCategoriesListedFor = CategoryId();
}

void TExportWizardModel::SetCategoryChecked(int row, bool checked) {
  if (row >= 0 && row < int(fCategoryRows.size())) fCategoryRows[size_t(row)].Checked = checked;
}

void TExportWizardModel::PressCategoryToggle() {
  const bool state = fCategoryToggle.Press();
  for (TExportCategoryRow& row : fCategoryRows) row.Checked = state;
}

void TExportWizardModel::UpdateDefaultDirectory() {
  QString root;
  if (CategoryId() > 0) {
    const auto category = TPersObj::CreateLoaded<TAlbumCategory>(CategoryId());
    if (category->Id() == CategoryId()) root = category->PathInfo().LocalRoot.trimmed();
  }
  // The category's local root when it has one, else MailDir plus the wizard's start time as
  // yyyyMMdd_hhmm, each with a trailing separator. The start time is fixed, so the folder stays
  // the same for the whole wizard.
  fDefaultDirectory = !root.isEmpty() ? WithSeparator(root)
                                      : WithSeparator(WithSeparator(fApp.Text(TTextSetting::MailDir)) +
                                                      fStart.toString(QStringLiteral("yyyyMMdd_hhmm")));
}

QString TExportWizardModel::CategoryCheck() const {
  if (Mode() == TExportSelection::Categories && !MayLeave(TExportWizardPage::Categories))
    return QStringLiteral("Category selection is required");
  // An empty answer means the page is complete.
  return {};
}

QString TExportWizardModel::AlbumCheck() const {
  const bool albums = Mode() == TExportSelection::AlbumCategory || Mode() == TExportSelection::OneAlbum;
  return albums && !AnyAlbumChecked() ? QStringLiteral("Album selection is required") : QString();
}

QString TExportWizardModel::ImageCheck() const {
  // Category runs take whole categories, so only they skip the image check.
  return Mode() != TExportSelection::Categories && !AnyImageChecked() ? QStringLiteral("Image selection is required")
                                                                      : QString();
}

void TExportWizardModel::StoreSettings() {
  TExportValues v = fControls.Values;
  v.ExportSelection = int(Mode());
  v.CategoryId = CategoryId();
  v.AlbumId = CheckedSingleAlbum();
  // Without a chosen program the batch file already saved stays.
  if (fBatchProgram >= 0)
    v.BatchFile = QDir(fApp.Text(TTextSetting::BatchFileDirectory)).filePath(fBatchPrograms[fBatchProgram]);
  KindObject().SetValues(v);
  fApp.SetText(TTextSetting::CopyrightText, v.ImageText);
}

std::vector<std::unique_ptr<TAlbumImages>> TExportWizardModel::TakeRunAlbums() {
  if (Mode() != TExportSelection::Categories) return TakePickerAlbums();
  // Category runs do not use the picker, so the list shown is written back here first.
  Images().Show(nullptr);  // an image list shown in another mode still goes back into its album
  std::vector<int> checked;
  for (const TExportCategoryRow& row : fCategoryRows)
    if (row.Checked) checked.push_back(row.Category.Id);
  return CategoryRunAlbums(fAlbums, checked);
}

QString TExportWizardModel::RunCaption() const {
  // Only category runs of a real category get a caption; all others answer empty.
  if (Mode() != TExportSelection::Categories || CategoryId() <= 0) return {};
  const auto category = TPersObj::CreateLoaded<TAlbumCategory>(CategoryId());
  return category->Id() == CategoryId() ? category->Name() : QString();
}

TExportController& TExportWizardModel::Controller() {
  // Created on first use and kept, so its directory and progress can still be read after Run.
  if (!fController) fController = std::make_unique<TExportController>(fMain);
  return *fController;
}

void TExportWizardModel::Run(const TExportController::TProgress& progress) {
  // Stored first, because the controller is given KindObject().Values(), which now holds the
  // wizard's choices.
  StoreSettings();
  try {
    fApp.Save();
  } catch (const ESettingsFileError& e) {
    // The export itself does not depend on the settings file.
    Log(QStringLiteral("TExportWizardModel.Run"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  std::vector<std::unique_ptr<TAlbumImages>> albums = TakeRunAlbums();
  TExportController& controller = Controller();
  controller.SetStartTime(fStart);
  controller.SetDefaultDirectory(fDefaultDirectory);
  controller.Run(KindObject().Values(), std::move(albums), RunCaption(), progress);
  // Kept so ResultsDirectory shows where this run actually wrote.
  fRunDirectory = controller.ExportDirectory();
}

TExportWizardProgress TExportWizardModel::ProgressOf(const TExportController& controller) {
  TExportWizardProgress p;
  p.OverallPercent = ExportPercent(controller.Position(), controller.Total());
  p.Line1 = controller.StatusText();
  p.Line2 = controller.ItemText();
  // The message is passed only when it was the last thing reported.
  if (controller.LastReport() == TExportController::TReportKind::Message) p.Message = controller.Message();
  p.Burning = controller.Burning();
  return p;
}

QString TExportWizardModel::ResultsDirectory() const {
  // After a run its directory; before one, the local-disk folder when that destination is chosen
  // and the folder is not blank; else the default.
  if (!fRunDirectory.isEmpty()) return fRunDirectory;
  const TExportValues& v = Values();
  if (v.Has(edLocalDisk) && !v.Directory.trimmed().isEmpty()) return WithSeparator(v.Directory.trimmed());
  return fDefaultDirectory;
}

bool TExportWizardModel::PhotoOrderWanted() const {
  // Reads the stored values, which Run has just written, not the wizard's unsaved ones.
  return KindObject().Values().Has(edPhotoOrder);
}
