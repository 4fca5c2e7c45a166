#pragma once
// The export wizard ("Export"): what to export (the pages of TfrmExportWizardBase), where to and
// how ("Selection options" and "Options"), and the run on the final page. One window serves the four
// kinds of export (general, web, disk, XML), each with its own saved settings. It is shown without
// being modal:
//
//   auto* wizard = new TfrmExportWizardAll(dm, TExportKind::Disk);
//   wizard->setAttribute(Qt::WA_DeleteOnClose);
//   wizard->OpenForAlbum(-1, albumId);
//   wizard->show();
//
// The run works on this thread, the archive session's: the export controller writes the pictures on
// the thread pool and reports after every step, and each report lets the window paint and take a
// click. The window keeps the controller, its file list and the web and XML writers until the run has
// returned, also when it was closed meanwhile (it hides, and goes once the run returned).

#include "common/dm_burner.h"
#include "export/dm_album_xml.h"
#include "export/dm_web_export.h"
#include "export/ui/frm_export_wizard_base.h"
#include "store/application_settings.h"

#include <QMessageBox>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TFrameImageFormat;
class TFrameImageText;

class TfrmExportWizardAll : public TfrmExportWizardBase {
  Q_OBJECT
 public:
  static inline const QString kDiscMessage = QStringLiteral(
      "The selected CD/DVD drive is empty, or\nthe current inserted media is not empty.\n\nPlease insert an empty "
      "writeable CD or DVD\ninto the selected drive, and click Retry.\n\nOr click Abort and erase the disk or\n"
      "choose another drive or backup method.");
  static inline const QString kTextHint = QStringLiteral(
      "Right-click to include {PHOTOGRAPHER} and/or {DATE}/{TIME} in your image text to show dynamic data");

  // The disc in a writer: 0 blank, 1 written and appendable, 2 closed, 3 absent or unreadable.
  struct TDiscState {
    int State = 3;
    qint64 FreeMiB = 0;
    bool Erasable = false;  // rewritable media holding data
  };
  using TDiscReader = std::function<TDiscState(const QString& device)>;
  // A message box: icon, text and buttons; answers the button pressed.
  using TAsk = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text,
                                                         QMessageBox::StandardButtons buttons)>;
  // The erase window after its question; true when the disc was erased.
  using TEraser = std::function<bool(QWidget* parent, const QString& device)>;
  using TFolderOpener = std::function<bool(const QString& folder)>;

  TfrmExportWizardAll(TdmMain& main, TExportKind kind, TApplicationSettings& settings = AppSettings(),
                      QWidget* parent = nullptr, const QDateTime& start = QDateTime::currentDateTime());
  ~TfrmExportWizardAll() override;

  // What xorriso says of a drive ("-tell_media_space") read as a disc state.
  static TDiscState ParseDiscState(const QString& xorrisoOutput);

  // The machine's writers and disc, the message boxes, the erase window and the file manager;
  // replaceable (tests).
  void SetWriters(const std::vector<TBurnWriter>& writers);
  void SetDiscReader(TDiscReader reader) { fReadDisc = std::move(reader); }
  void SetAsk(TAsk ask) { fAsk = std::move(ask); }
  void SetEraser(TEraser eraser) { fErase = std::move(eraser); }
  void SetFolderOpener(TFolderOpener opener) { fOpenFolder = std::move(opener); }

  // "CD/DVD Writer": the writer's disc is read; while it is not usable Abort/Retry asks to put in
  // another (Retry reads again).
  void ChooseWriter(int index);
  // The erase button: the erase window, then the writer's disc is read again.
  void EraseDisc();
  // "View results": the folder the run wrote to, in the file manager.
  void ViewResults();

  // Parts, for tests.
  QCheckBox* DestinationBox(TExportDestination destination) const { return fDestinations[size_t(destination)]; }
  QCheckBox* SelectAllBox() const { return fSelectAll; }
  QLineEdit* DirectoryEdit() const { return fDirectory; }
  QLabel* DefaultDirectoryLabel() const { return fDefaultDirectory; }
  QGroupBox* DestinationGroup() const { return fDestinationGroup; }
  QGroupBox* DiscGroup() const { return fDiscGroup; }
  QComboBox* WriterList() const { return fWriterList; }
  QPushButton* EraseButton() const { return fEraseButton; }
  TFrameImageText* ImageText() const { return fImageText; }
  QLineEdit* CopyrightEdit() const { return fCopyright; }
  TFrameImageFormat* FormatFrame() const { return fFormat; }
  QLabel* ExampleLabel() const { return fExample; }
  QLabel* ViewResultsLink() const { return fViewResults; }

 protected:
  void ShowOptions() override;
  bool Entering(TExportWizardPage left, TExportWizardPage entered) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildSelectionGroups();
  void BuildOptionsPage();
  QGroupBox* BuildImageOptions();
  QCheckBox* BoolBox(const QString& name, const QString& caption, bool TExportValues::*value);
  QLineEdit* TextEdit(const QString& name, QString TExportValues::*value);
  void Change(const std::function<void(TExportValues&)>& change);
  void InsertPlaceholder(const QString& placeholder);
  void CopyrightMenu(const QPoint& at);
  // The format frame's values go into the model (it says nothing when they change).
  void TakeFormat();
  void RunExport();
  bool Report(const TExportController& controller);

  TApplicationSettings& fSettings;
  TdmWebExport fWeb;
  TdmAlbumXml fXml;
  std::vector<TBurnWriter> fWriters;
  TDiscReader fReadDisc;
  TAsk fAsk;
  TEraser fErase;
  TFolderOpener fOpenFolder;
  bool fShowing = false;  // the controls are being set from the model
  bool fBurning = false;

  struct TBoolBinding {
    QCheckBox* Box;
    bool TExportValues::*Value;
  };
  struct TTextBinding {
    QLineEdit* Edit;
    QString TExportValues::*Value;
  };
  std::vector<TBoolBinding> fBoolBindings;
  std::vector<TTextBinding> fTextBindings;

  std::array<QCheckBox*, 8> fDestinations{};
  QCheckBox* fSelectAll = nullptr;
  QComboBox* fBatchPrograms = nullptr;
  QCheckBox* fBatchThumbnails = nullptr;
  QGroupBox* fDestinationGroup = nullptr;
  QLineEdit* fDirectory = nullptr;
  QLabel* fDefaultDirectory = nullptr;
  QGroupBox* fDiscGroup = nullptr;
  QComboBox* fWriterList = nullptr;
  QPushButton* fEraseButton = nullptr;
  QGroupBox* fHtmlGroup = nullptr;
  QCheckBox* fForceHtml = nullptr;
  QGroupBox* fXmlGroup = nullptr;
  QLineEdit* fXmlFileName = nullptr;
  TFrameImageText* fImageText = nullptr;
  QLineEdit* fCopyright = nullptr;
  QCheckBox* fForceImages = nullptr;
  QCheckBox* fIncludeThumbnails = nullptr;
  QCheckBox* fIncludeRaw = nullptr;
  QCheckBox* fIncludeAlbumData = nullptr;
  QWidget* fRenameTools = nullptr;
  QSpinBox* fDigits = nullptr;
  QLabel* fExample = nullptr;
  QComboBox* fCase = nullptr;
  TFrameImageFormat* fFormat = nullptr;
  QLabel* fViewResults = nullptr;
};
