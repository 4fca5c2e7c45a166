#pragma once
// The photo viewer ("Foto viewer"): thumbnails of a selection of photos beside a zoomable picture,
// the photo's properties (series, location, photographer, quality, description, keywords, copies)
// and EXIF data, and the photo commands (quick edits, duplicate, delete, other programs, movies,
// RAW development). During an import it shows each photo as it is catalogued.
//
//   TfrmFotoViewer viewer(mainWindow, catalogue);
//   viewer.ShowBatch(filmId);
//
// Questions and messages go through Prompts(), which show dialogs unless replaced (tests answer
// them without a window).
//
// Keywords, a location or a quality dropped on the thumbnails go to the selected photos (or to the
// photo under the pointer when none is selected); the drags carry the formats below.

#include "catalogue/selection_mime.h"
#include "browse/browse_definitions.h"
#include "catalogue/photo_commands.h"
#include "browse/ui/frm_delete_photo_options.h"
#include "intake/import_controller.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QComboBox;
class QLabel;
class QListView;
class QSplitter;
class QToolButton;
class TCatalogue;
class TFoto;
class TFotoViewerModel;
class TPhotoPropertiesPanel;
class TPicturePane;
class TRawSettings;
class TThumbnailDelegate;
class TThumbnailLoader;
class TCopy;
class QMimeData;
struct TAssignResult;
struct TImageItem;

struct TViewerPrompts {
  std::function<void(const QString& text)> Inform;
  std::function<bool(const QString& question)> Confirm;  // Yes / No
  std::function<TDeleteChoice(const TImageItem& item, TDeleteChoice preselect)> DeleteChoice;
  // "Delete camera-raw file(s)": 0 every selected photo, 1 only photos in no album, -1 cancel.
  std::function<int()> RawDeleteChoice;
  std::function<QString()> AskFolder;                           // a folder for an edit copy; empty cancels
  std::function<bool(TRawSettings& settings)> EditRawSettings;  // false cancels
  // Start and suffix of a renumbering of count photos; false cancels.
  std::function<bool(int count, int& start, QString& suffix)> Renumber;
  // One entry of a list ("Execute batch file", "Select series", ...); empty cancels.
  std::function<QString(const QString& caption, const QStringList& entries, const QString& current)> Choose;
  // Opens a file with the desktop's program for it; false with a reason when it cannot.
  std::function<bool(const QString& file, QString* error)> OpenDocument;
  // The file of a new copy; empty cancels.
  std::function<QString()> ChooseCopyFile;
  // The copy dialog on copy; false cancels (the copy is then unchanged).
  std::function<bool(TCopy& copy, bool isNew)> EditCopy;
  // The "Browser settings" dialog; true when the settings were changed and saved.
  std::function<bool()> BrowserSettings;
};

class TfrmFotoViewer : public QWidget, public TImportViewer {
  Q_OBJECT
 public:
  static inline const QString kChangedQuestion =
      QStringLiteral("You have changed photo-properties. Do you want to safe your changes?");
  static inline const QStringList kThumbnailSizes = {"16", "32", "64", "128", "256"};
  static inline const QString kDeleteCopyQuestion = QStringLiteral("Delete Copy?");
  // What a drag onto the thumbnails may carry: keyword ids (decimal, comma-separated), a location
  // (UTF-8 text) or a quality id (decimal).
  static inline const QString& kKeywordIdsMimeType = TSelectionMime::KeywordIds;
  static inline const QString& kLocationMimeType = TSelectionMime::Location;
  static inline const QString& kQualityMimeType = TSelectionMime::Quality;

  TfrmFotoViewer(QWidget* parent, TCatalogue& catalogue);
  ~TfrmFotoViewer() override;

  // --- what is shown ----------------------------------------------------------------------------
  void ShowPhotos(const QList<int>& fotoIds);
  void ShowAlbum(int albumId);
  void ShowBatch(int filmId);
  // A finished statement of the viewer's shape; extraTable joins the count (e.g. "kw_assoc").
  void ShowStatement(const QString& statement, const QString& extraTable = {});
  // Narrows by a selection item ("Year/Batch", "Album", ...) to a value id or text.
  void ShowSelection(const QString& itemCaption, int id, const QString& text = {});
  // Reads the list and its thumbnails again (F5).
  void Refresh();

  QList<int> PhotoIds() const;
  QList<int> SelectedPhotoIds() const;
  void SelectPhoto(int fotoId);
  void SelectPhotos(const QList<int>& fotoIds);
  // Shows the selected photo now, without waiting for the select interval.
  void ShowSelected();
  int ShownPhotoId() const { return fShownId; }
  // Minimum quality 1 .. 5 of the star selector; 0 shows every photo.
  void SetQualityFilter(int minimum);

  // --- commands ---------------------------------------------------------------------------------
  void ApplyTransform(int code);
  void DuplicateSelected();
  void DeleteSelected();
  void DeleteRawFiles();
  void EditSelected();
  void BatchProcessSelected();
  void PlayMovie();
  void CreateMovieThumbnails();
  void RedevelopRaw();
  void CreateHdrImage();
  void SetSelectedReadOnly(bool readOnly);
  void RenumberSelected();
  void SetSelectedQuality(int quality);
  void AddSelectedToAlbum(int albumId);
  void RemoveSelectedFromAlbum();
  void ChangeSeries();
  void ChangePhotographer();
  // Adds the keywords of text (split at ";", "+" and ",") to the properties' list.
  void AddKeywordText(const QString& text);
  void DeleteKeyword(const QString& keyword);
  void SaveProperties();
  void CancelProperties();
  bool PropertiesChanged() const;
  void SetThumbnailSize(int side);
  void SetSplitScreen(bool on);
  // "Export": ExportRequested for the shown picture; without a receiver the window says it comes later.
  void ExportShown();
  // Moves the current thumbnail by delta (Back/Next, Ctrl+Alt+arrows by 10), within the list.
  void StepPhotos(int delta);
  // The "Browser settings" dialog; the thumbnails are drawn anew with what it saved.
  void EditBrowserSettings();

  // --- drops ------------------------------------------------------------------------------------
  // Gives the selected photos (none selected: the photo of rowUnderPointer, -1 for none) the
  // keywords, location or quality the data carries; the list and the properties follow.
  TAssignResult DropValue(const QMimeData& data, int rowUnderPointer);

  // --- copies of the shown photo (kept until Save, like the other properties) -------------------
  QStringList CopyFiles() const;
  void SelectCopy(int index);
  void AddCopy();
  void EditCopy();
  void DeleteCopy();
  // The selected copy becomes the photo's picture (with its disk label); Save makes the thumbnail.
  void SetCopyAsDefault();
  void ResetToOriginal();
  void ShowDefaultPicture();
  // "Show copy image": the selected photo's picture becomes its next copy, in list order, and after
  // the last one the original again (a RAW original is left out). Saved at once, thumbnail anew.
  void ShowNextCopyImage();

  // --- parts, for the main window and tests ----------------------------------------------------
  TViewerPrompts& Prompts() { return fPrompts; }
  TPicturePane& Picture() { return *fPane; }
  TFotoViewerModel& Model() { return *fModel; }
  QListView& List() { return *fList; }
  TThumbnailLoader& Thumbnails() { return *fThumbs; }
  QStringList KeywordList() const;
  QString StatusText() const;
  QString ImportCaption() const { return fImportCaption; }
  bool ImportMode() const { return fImportMode; }
  QAction* Action(const QString& caption) const { return fActions.value(caption); }
  // The context menu's sub-menu of a command: "View", "Image", "Photo", "Album", "RAW and movies",
  // "Zoom" or "Select format".
  static QString MenuGroup(const QString& caption);
  // The thumbnail list's context menu, which the main window merges into its own while this is active.
  QList<QAction*> ContextActions() const;

  // --- TImportViewer ----------------------------------------------------------------------------
  void SetImportCaption(const QString& caption) override;
  void AddImportedPhoto(TFoto& photo) override;
  void ImportFinished() override;

  // Settings of the window (thumbnail size, split screen, select interval, look) to and from the
  // application settings.
  void SaveSettings() const;
  void LoadSettings();

 signals:
  // Catalogue objects of this class changed: the main window refreshes the other windows.
  void CatalogueChanged(const QString& entityClass);
  void AlbumChanged(int albumId);
  // An editor was started on file: the image watcher follows it; the main window may minimise.
  void FileHandedOut(int fotoId, const QString& file);
  // Enter and "Large image": the large-image window for these photos.
  void LargeImageRequested(QList<int> fotoIds);
  // "Exif info": the EXIF window for these photos.
  void ExifInfoRequested(QList<int> fotoIds);
  // The photo's picture is another file now (a copy made the picture): windows showing it follow.
  void PictureChanged(int fotoId, const QString& file);
  // "Export": the shown photo's picture, or the part of it the selection marks, to be written out.
  void ExportRequested(int fotoId, const QImage& picture);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildActions();
  QAction* AddAction(const QString& caption, std::function<void()> run, const QKeySequence& key = {});
  void SelectItemChanged();
  void SelectValueChosen();
  void Reload();
  void LoadRows(const QString& statement);
  void SetPicture(TFoto& photo, const QString& file, const QString& diskLabel);
  void ShowPictureFile(const QString& file, const QString& diskLabel = {});
  bool HandleDrag(QEvent* event);
  bool HandleWindowKey(QKeyEvent* key);
  void ShowPhoto(int fotoId);
  void MarkDirty();
  void ItemChanged(int fotoId, bool thumbnailToo);
  void ReloadShown();
  QList<const TImageItem*> SelectedItems() const;
  TPhotoCommands::TAskFolder AskFolder();
  // Develops jobs on the thread pool behind a progress window with Cancel, records what was made
  // and hands it to done.
  void RunDevelopment(const QList<TDevelopJob>& jobs, const std::function<void(const QList<TDevelopJob>&)>& done);

  TCatalogue& fCatalogue;
  TPhotoCommands fCommands;
  TBrowserDefinition fDefinition;
  TViewerPrompts fPrompts;

  TThumbnailLoader* fThumbs;
  TFotoViewerModel* fModel;
  TThumbnailDelegate* fDelegate;
  QListView* fList;
  TPicturePane* fPane;
  QSplitter* fSplitter;
  QSplitter* fRightSplitter = nullptr;  // the picture above the properties
  bool fSplitApplied = false;
  QComboBox* fSelItem;
  QComboBox* fSelValue;
  QComboBox* fStars;
  QToolButton* fSizeButton;
  QLabel* fStatus;
  TPhotoPropertiesPanel* fProperties;

  QHash<QString, QAction*> fActions;
  QTimer fSelectTimer;
  QString fStatement;
  QString fExtraTable;
  QList<int> fIdList;  // ShowPhotos: the photos asked for
  bool fByIds = false;
  int fAlbumId = -1;  // the album chosen in the selection, -1 for none
  int fMinQuality = 0;
  bool fLoading = false;
  bool fImportMode = false;
  bool fUserBrowsing = false;
  QString fImportCaption;
  QSet<int> fImportBatches;  // the batches the running import put photos in
  int fShownId = -1;
  std::unique_ptr<TFoto> fShown;
};
