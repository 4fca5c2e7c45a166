/*
 * Builds the full export wizard on top of TfrmExportWizardBase: the destination and option check
 * boxes, the options page with its directory, disc, HTML, XML and image settings, the disc writer
 * checks, and the run with its progress. Check boxes and line edits are bound to TExportValues
 * fields through member pointers. A user edit goes through Change into the export model, and
 * ShowOptions then writes the whole model state back into every widget; fShowing makes the
 * handlers ignore those writes. The image format frame is not bound, so TakeFormat copies it into
 * the model when the Options page is left and when the run starts.
 */
#include "export/ui/frm_export_wizard_all.h"

#include "common/log.h"
#include "common/shell.h"
#include "common/ui/frm_erase_progress.h"
#include "export/ui/form_widgets.h"
#include "export/ui/frame_image_format.h"
#include "export/ui/frame_image_text.h"
#include "export/ui/frm_export_wizard_images.h"
#include "export/ui/frm_watermark_settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The destination boxes in the order the page shows them.
const TExportDestination kDestinationOrder[] = {edLocalDisk,    edWebSite, edXml,         edDisc,
                                                edPresentation, edHtml,    edShowResults, edPhotoOrder};

const QStringList kPlaceholders = {QStringLiteral("{PHOTOGRAPHER}"), QStringLiteral("{DATE}"), QStringLiteral("{TIME}"),
                                   QStringLiteral("{SEQNO}"), QStringLiteral("{FILENAME}")};

// How long a drive may take to tell what its disc holds.
constexpr int kDiscReadMs = 60000;

QGroupBox* NewGroup(const QString& name, const QString& caption) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(name);
  return group;
}

// Lays the widgets out left to right with no margins. With stretch, a trailing stretch keeps them
// packed at the left instead of spread across the row.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) row->addWidget(widget);
  if (stretch) row->addStretch();
  return row;
}

// "... 61%" of the burner's progress line; -1 when it gives none.
int BurnPercent(const QString& item) {
  // Takes the last number before a percent sign at the end of the line, with trailing spaces
  // allowed. "Writing 61%  " gives 61, and "Closing track" gives -1.
  static const QRegularExpression kPercent(QStringLiteral("(\\d+)%\\s*$"));
  const QRegularExpressionMatch match = kPercent.match(item);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Asks xorriso for the disc in the device and parses its report. Its output and error channels are
// merged, so the report is read whichever channel it arrives on.
TfrmExportWizardAll::TDiscState ReadDisc(const QString& device) {
  QProcess xorriso;
  xorriso.setProcessChannelMode(QProcess::MergedChannels);
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-outdev"), device, QStringLiteral("-tell_media_space")});
  // A drive that does not answer within kDiscReadMs is killed. The second wait lets the process
  // end before the QProcess object is destroyed, and the result is a default TDiscState.
  if (!xorriso.waitForFinished(kDiscReadMs)) {
    xorriso.kill();
    xorriso.waitForFinished();
    Log(QStringLiteral("TfrmExportWizardAll.ReadDisc"), QStringLiteral("Error: no answer from ") + device);
    return {};
  }
  return TfrmExportWizardAll::ParseDiscState(QString::fromLocal8Bit(xorriso.readAll()));
}

}  // namespace

TfrmExportWizardAll::TfrmExportWizardAll(TdmMain& main, TExportKind kind, TApplicationSettings& settings,
                                         QWidget* parent, const QDateTime& start)
    : TfrmExportWizardBase(QStringLiteral("ExportWizard"), main, kind, settings, start, parent), fSettings(settings) {
  setWindowTitle(QStringLiteral("Export"));
  // The disc reading, questions, erasing and folder opening are held as replaceable function
  // members, so ChooseWriter, EraseDisc and ViewResults all go through one point. They are
  // assigned here, before any page is built.
  fReadDisc = ReadDisc;
  // A modal box titled with the window's title. Its answer is returned as the button that was
  // pressed.
  fAsk = [this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, windowTitle(), text, buttons, this);
    return QMessageBox::StandardButton(box.exec());
  };
  fErase = [](QWidget* parent, const QString& device) { return TfrmEraseProgress::ConfirmAndErase(parent, device); };
  fOpenFolder = vx_utils::ExploreFolder;

  BuildSelectionGroups();
  BuildOptionsPage();

  // "View results" sits beside "Save log" and shows once the run has finished.
  fViewResults = new QLabel(QStringLiteral("<a href=\"results\">View results</a>"));
  fViewResults->setObjectName(QStringLiteral("ViewResults"));
  fViewResults->hide();
  connect(fViewResults, &QLabel::linkActivated, this, &TfrmExportWizardAll::ViewResults);
  // Searches the final page's layout for the row that holds the "Save log" button and puts the
  // link at that row's start, to the left of the button.
  QLayout* finalLayout = Page(Model().FinalPage())->layout();
  for (int i = 0; i < finalLayout->count(); ++i)
    if (auto* row = qobject_cast<QHBoxLayout*>(finalLayout->itemAt(i)->layout());
        row && row->indexOf(SaveLogButton()) >= 0)
      row->insertWidget(0, fViewResults);
  SetLogFileFilter(QStringLiteral("Log file (*.txt)"));
  SetRun([this] { RunExport(); });

  // This must come after BuildOptionsPage, because it fills fWriterList; it also stores the first
  // writer's index in the model.
  SetWriters(TdmBurner::Writers());
  const TExportValues& v = ExportModel().Values();
  // The format frame gets its starting values from the model here, because it is not part of
  // ShowOptions.
  fFormat->ShowValues({v.FormatName, v.Size, v.Quality, v.FullSize});
  ShowOptions();
  resize(920, 720);
}

TfrmExportWizardAll::~TfrmExportWizardAll() = default;

// --- "Selection options": destinations and options -----------------------------------------------

void TfrmExportWizardAll::BuildSelectionGroups() {
  auto* destinations = NewGroup(QStringLiteral("DestinationSelection"), QStringLiteral("Destination selection"));
  auto* grid = new QGridLayout(destinations);
  int at = 0;
  for (TExportDestination destination : kDestinationOrder) {
    auto* box =
        export_ui::NewCheckBox(QStringLiteral("Destination%1").arg(int(destination)), DestinationCaption(destination));
    fDestinations[size_t(destination)] = box;
    // Three boxes per row: the eight destinations fill rows 0 to 2, and "Select all", at position
    // 8, lands in row 2, column 2.
    grid->addWidget(box, at / 3, at % 3);
    ++at;
    connect(box, &QCheckBox::toggled, this, [this, destination](bool on) {
      // While ShowOptions sets the boxes from the model, these toggles must not be written back
      // into the model.
      if (fShowing) return;
      ExportModel().SetDestination(destination, on);
      ShowOptions();
    });
  }
  fSelectAll = export_ui::NewCheckBox(QStringLiteral("SelectAll"), QStringLiteral("Select all"));
  grid->addWidget(fSelectAll, at / 3, at % 3);
  connect(fSelectAll, &QCheckBox::toggled, this, [this](bool on) {
    if (fShowing) return;
    ExportModel().SetAllDestinations(on);
    ShowOptions();
  });

  auto* options = NewGroup(QStringLiteral("SelectionOptions"), QStringLiteral("Options"));
  QCheckBox* before =
      BoolBox(QStringLiteral("ClearExportBefore"), QStringLiteral("Clear export directory:   Before export"),
              &TExportValues::ClearExportBefore);
  QCheckBox* after =
      BoolBox(QStringLiteral("ClearExportAfter"), QStringLiteral("After"), &TExportValues::ClearExportAfter);
  QCheckBox* batch =
      BoolBox(QStringLiteral("ExecuteBatch"), QStringLiteral("Batch process"), &TExportValues::ExecuteBatch);
  fBatchPrograms = new QComboBox;
  fBatchPrograms->setObjectName(QStringLiteral("BatchProgram"));
  fBatchPrograms->setMinimumContentsLength(20);
  connect(fBatchPrograms, &QComboBox::currentIndexChanged, this, [this](int index) {
    // fShowing matters most here, because ShowOptions clears and refills this combo on every
    // update, which emits index changes.
    if (!fShowing) ExportModel().SetBatchProgram(index);
  });
  fBatchThumbnails =
      BoolBox(QStringLiteral("BatchInclThumbs"), QStringLiteral("Include thumbnails"), &TExportValues::BatchInclThumbs);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addLayout(Row({before, after}));
  optionsLayout->addLayout(Row({batch, fBatchPrograms, fBatchThumbnails}));

  SelectionLayout()->addWidget(destinations);
  SelectionLayout()->addWidget(options);
  SelectionLayout()->addStretch();
}

// --- "Options" -----------------------------------------------------------------------------------

void TfrmExportWizardAll::BuildOptionsPage() {
  // Destination
  fDestinationGroup = NewGroup(QStringLiteral("Destination"), QStringLiteral("Destination"));
  // Directory, like every edit made by TextEdit, writes to the model as the user types.
  fDirectory = TextEdit(QStringLiteral("Directory"), &TExportValues::Directory);
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("ChooseDirectory"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory"), fDirectory->text());
    if (folder.isEmpty()) return;
    fDirectory->setText(QDir::toNativeSeparators(folder));
    // The edit is set with native separators, while the model gets the folder as the dialog
    // returned it.
    Change([folder](TExportValues& v) { v.Directory = folder; });
  });
  fDefaultDirectory = new QLabel;
  fDefaultDirectory->setObjectName(QStringLiteral("DefaultDirectory"));
  fDefaultDirectory->setTextFormat(Qt::PlainText);
  fDefaultDirectory->setStyleSheet(QStringLiteral("color: palette(dark);"));
  // Ignored width lets a long default path shrink with the column instead of widening the whole
  // page.
  fDefaultDirectory->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  fDefaultDirectory->setToolTip(QStringLiteral("Used when no directory is given"));
  auto* destinationLayout = new QGridLayout(fDestinationGroup);
  destinationLayout->addWidget(new QLabel(QStringLiteral("Directory")), 0, 0);
  destinationLayout->addLayout(Row({fDirectory, browse}, false), 0, 1);
  destinationLayout->addWidget(fDefaultDirectory, 1, 1);
  destinationLayout->addWidget(
      BoolBox(QStringLiteral("UseCatDirectories"), QStringLiteral("Add subdirectory for each Album"),
              &TExportValues::UseCatDirectories),
      2, 0, 1, 2);
  destinationLayout->setColumnStretch(1, 1);

  // Burn on CD/DVD
  fDiscGroup = NewGroup(QStringLiteral("BurnGroup"), QStringLiteral("Burn on CD/DVD"));
  fWriterList = new QComboBox;
  fWriterList->setObjectName(QStringLiteral("Writer"));
  fWriterList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fWriterList->setMinimumContentsLength(24);
  fWriterList->setPlaceholderText(QStringLiteral("No CD/DVD writer found"));
  connect(fWriterList, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!fShowing) ChooseWriter(index);
  });
  fEraseButton = new QPushButton(QStringLiteral("Erase disc"));
  fEraseButton->setObjectName(QStringLiteral("EraseDisc"));
  fEraseButton->setAutoDefault(false);
  fEraseButton->setEnabled(false);
  connect(fEraseButton, &QPushButton::clicked, this, &TfrmExportWizardAll::EraseDisc);
  auto* discLayout = new QGridLayout(fDiscGroup);
  discLayout->addWidget(new QLabel(QStringLiteral("CD/DVD Writer")), 0, 0);
  discLayout->addLayout(Row({fWriterList, fEraseButton}, false), 0, 1);
  discLayout->addWidget(new QLabel(QStringLiteral("CD/DVD Label")), 1, 0);
  discLayout->addWidget(TextEdit(QStringLiteral("DvdMediaName"), &TExportValues::DvdMediaName), 1, 1);
  discLayout->setColumnStretch(1, 1);

  // Html
  fHtmlGroup = NewGroup(QStringLiteral("HtmlGroup"), QStringLiteral("Html"));
  fForceHtml =
      BoolBox(QStringLiteral("ForceHtml"), QStringLiteral("Force export on duplicate"), &TExportValues::ForceHtml);
  auto* htmlLayout = new QVBoxLayout(fHtmlGroup);
  htmlLayout->addLayout(Row(
      {BoolBox(QStringLiteral("ExportHtml"), QStringLiteral("Export HTML"), &TExportValues::ExportHtml), fForceHtml}));

  // XML
  fXmlGroup = NewGroup(QStringLiteral("XmlGroup"), QStringLiteral("XML"));
  fXmlFileName = TextEdit(QStringLiteral("XmlFileName"), &TExportValues::XmlFileName);
  fXmlFileName->setPlaceholderText(QStringLiteral("album.xml"));
  auto* xmlLayout = new QGridLayout(fXmlGroup);
  xmlLayout->addWidget(new QLabel(QStringLiteral("Filename")), 0, 0);
  xmlLayout->addWidget(fXmlFileName, 0, 1);
  xmlLayout->addLayout(
      Row({BoolBox(QStringLiteral("XmlPerAlbum"), QStringLiteral("1 file per Album"), &TExportValues::XmlPerAlbum),
           BoolBox(QStringLiteral("XmlUseAlbumName"), QStringLiteral("Use Album-name for filename"),
                   &TExportValues::XmlUseAlbumName)}),
      1, 0, 1, 2);
  xmlLayout->setColumnStretch(1, 1);

  auto* left = new QVBoxLayout;
  // The four groups stack in the left column, and the image options fill the right column at equal
  // stretch.
  for (QGroupBox* group : {fDestinationGroup, fDiscGroup, fHtmlGroup, fXmlGroup}) left->addWidget(group);
  left->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addWidget(BuildImageOptions(), 1);

  // The page scrolls rather than clipping its groups on a small screen.
  auto* content = new QWidget;
  content->setLayout(columns);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("OptionsPage"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  // The page is registered with the scroll area as its widget, so the scroll area is what the
  // wizard shows.
  AddExportPage(TExportWizardPage::Options, scroll);
}

QGroupBox* TfrmExportWizardAll::BuildImageOptions() {
  auto* group = NewGroup(QStringLiteral("ImageOptions"), QStringLiteral("Image options"));

  fImageText = new TFrameImageText(fSettings, QStringLiteral("Copyright text"));
  // The text frame's inner widgets are found by their object names, so they can be bound to the
  // model as if built here.
  auto* useText = fImageText->findChild<QCheckBox*>(QStringLiteral("UseText"));
  fCopyright = fImageText->findChild<QLineEdit*>(QStringLiteral("Text"));
  connect(useText, &QCheckBox::toggled, this, [this](bool on) {
    if (!fShowing) Change([on](TExportValues& v) { v.UseImageText = on; });
  });
  connect(fCopyright, &QLineEdit::textChanged, this, [this](const QString& text) {
    // This uses textChanged rather than textEdited, so text inserted from the placeholder menu
    // also reaches the model.
    if (!fShowing) Change([text](TExportValues& v) { v.ImageText = text; });
  });
  fCopyright->setToolTip(kTextHint);
  fCopyright->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fCopyright, &QLineEdit::customContextMenuRequested, this, &TfrmExportWizardAll::CopyrightMenu);

  auto* watermarks = new QPushButton(QStringLiteral("Watermark settings"));
  watermarks->setObjectName(QStringLiteral("WatermarkSettings"));
  watermarks->setAutoDefault(false);
  connect(watermarks, &QPushButton::clicked, this, [this] { TFrmWatermarkSettings::Execute(this, fSettings); });

  fForceImages =
      BoolBox(QStringLiteral("ForceImages"), QStringLiteral("Force export on duplicate"), &TExportValues::ForceImages);
  fIncludeThumbnails = BoolBox(QStringLiteral("IncludeThumbnails"), QStringLiteral("Include thumbnails"),
                               &TExportValues::IncludeThumbnails);
  fIncludeRaw = BoolBox(QStringLiteral("IncludeRAW"), QStringLiteral("Include RAW-files"), &TExportValues::IncludeRAW);
  fIncludeAlbumData = BoolBox(QStringLiteral("IncludeAlbumData"), QStringLiteral("Export album description"),
                              &TExportValues::IncludeAlbumData);

  QLineEdit* prefix = TextEdit(QStringLiteral("ExportFilePrefix"), &TExportValues::ExportFilePrefix);
  prefix->setMaximumWidth(90);
  // The number of digits is limited to 1 to 4.
  fDigits = export_ui::NewSpinBox(QStringLiteral("ExportFileNrDigits"), 1, 4);
  connect(fDigits, &QSpinBox::valueChanged, this, [this](int digits) {
    if (!fShowing) Change([digits](TExportValues& v) { v.ExportFileNrDigits = digits; });
  });
  fRenameTools = new QWidget;
  fRenameTools->setLayout(
      Row({new QLabel(QStringLiteral("Prefix")), prefix, new QLabel(QStringLiteral("Digits")), fDigits}, false));
  fExample = new QLabel;
  fExample->setObjectName(QStringLiteral("Example"));
  fExample->setTextFormat(Qt::PlainText);

  fCase = new QComboBox;
  fCase->setObjectName(QStringLiteral("ExportCase"));
  fCase->addItems({QStringLiteral("no change"), QStringLiteral("to uppercase"), QStringLiteral("to lowercase")});
  connect(fCase, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!fShowing) Change([index](TExportValues& v) { v.ExportCase = index; });
  });

  // The format frame is built last. ShowOptions returns early until it exists, so toggles fired
  // while the page is assembled do not update half-built widgets.
  fFormat = new TFrameImageFormat(fSettings);

  auto* layout = new QVBoxLayout(group);
  layout->addWidget(fImageText);
  layout->addLayout(Row(
      {BoolBox(QStringLiteral("UseWatermarkImage"), QStringLiteral("Image watermark"),
               &TExportValues::UseWatermarkImage),
       BoolBox(QStringLiteral("UseWatermarkText"), QStringLiteral("Text watermark"), &TExportValues::UseWatermarkText),
       watermarks}));
  layout->addLayout(
      Row({BoolBox(QStringLiteral("IncludeImages"), QStringLiteral("Export Images"), &TExportValues::IncludeImages),
           fForceImages}));
  layout->addLayout(Row({fIncludeThumbnails, fIncludeRaw}));
  layout->addWidget(
      BoolBox(QStringLiteral("IncludePsd"), QStringLiteral("Include Photoshop-documents"), &TExportValues::IncludePsd));
  layout->addLayout(
      Row({BoolBox(QStringLiteral("RenameFile"), QStringLiteral("Rename"), &TExportValues::RenameFile), fRenameTools}));
  layout->addLayout(Row({new QLabel(QStringLiteral("Example:")), fExample}));
  layout->addLayout(Row({new QLabel(QStringLiteral("Change case")), fCase}));
  layout->addWidget(fIncludeAlbumData);
  layout->addWidget(fFormat);
  layout->addStretch();
  return group;
}

QCheckBox* TfrmExportWizardAll::BoolBox(const QString& name, const QString& caption, bool TExportValues::*value) {
  QCheckBox* box = export_ui::NewCheckBox(name, caption);
  // The binding lets ShowOptions later set this box from the same field the toggle writes.
  fBoolBindings.push_back({box, value});
  connect(box, &QCheckBox::toggled, this, [this, value](bool on) {
    if (!fShowing) Change([value, on](TExportValues& v) { v.*value = on; });
  });
  return box;
}

QLineEdit* TfrmExportWizardAll::TextEdit(const QString& name, QString TExportValues::*value) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  fTextBindings.push_back({edit, value});
  connect(edit, &QLineEdit::textEdited, this,
          [this, value](const QString& text) { Change([value, text](TExportValues& v) { v.*value = text; }); });
  return edit;
}

void TfrmExportWizardAll::Change(const std::function<void(TExportValues&)>& change) {
  // Every change goes through the model and is then shown again in full, so the enabled and
  // visible states that depend on the changed value update at once.
  ExportModel().Change(change);
  ShowOptions();
}

void TfrmExportWizardAll::ShowOptions() {
  if (!fFormat) return;  // still being built
  const TExportControls& c = ExportModel().Controls();
  const TExportValues& v = c.Values;
  // Set for the whole update. Each handler returns early while it is set, so none of these setters
  // calls Change, and ShowOptions is not entered again.
  fShowing = true;
  for (const TBoolBinding& binding : fBoolBindings) binding.Box->setChecked(v.*binding.Value);
  // A field being typed in keeps its cursor.
  for (const TTextBinding& binding : fTextBindings)
    if (binding.Edit->text() != v.*binding.Value) binding.Edit->setText(v.*binding.Value);
  for (TExportDestination destination : kDestinationOrder) {
    QCheckBox* box = fDestinations[size_t(destination)];
    box->setChecked(v.Has(destination));
    box->setEnabled(c.Destination[size_t(destination)].Enabled);
  }
  // The "Select all" state comes from the model, so it clears as soon as any single destination is
  // turned off.
  fSelectAll->setChecked(ExportModel().AllDestinations());
  fBatchPrograms->clear();
  // The program list is rebuilt from the model on every update before the model's chosen index is
  // selected.
  fBatchPrograms->addItems(ExportModel().BatchPrograms());
  fBatchPrograms->setCurrentIndex(ExportModel().BatchProgram());
  fBatchPrograms->setEnabled(c.BatchProgram.Enabled);
  fBatchThumbnails->setEnabled(c.BatchProgram.Enabled);

  fDestinationGroup->setVisible(c.DirectoryGroup.Visible);
  fDefaultDirectory->setText(QDir::toNativeSeparators(ExportModel().DefaultDirectory()));
  fDiscGroup->setVisible(c.DiscGroup.Visible);
  fHtmlGroup->setVisible(c.HtmlGroup.Visible);
  fXmlGroup->setVisible(c.XmlGroup.Visible);
  fXmlFileName->setEnabled(c.XmlFileName.Enabled);
  fForceHtml->setEnabled(c.ForceHtml.Enabled);

  fImageText->SetUseText(v.UseImageText);
  // As with the bound edits, the text is only set when it differs, so typing in the frame keeps
  // the cursor.
  if (fImageText->Text() != v.ImageText) fImageText->SetText(v.ImageText);
  fForceImages->setEnabled(c.ForceImages.Enabled);
  fIncludeThumbnails->setEnabled(c.IncludeThumbnails.Enabled);
  fIncludeRaw->setEnabled(c.IncludeRaw.Enabled);
  fIncludeAlbumData->setEnabled(c.IncludeAlbumData.Enabled);
  fRenameTools->setEnabled(c.RenameTools.Enabled);
  fDigits->setValue(v.ExportFileNrDigits);
  fExample->setText(c.Example);
  fCase->setCurrentIndex(v.ExportCase);
  fFormat->setVisible(c.FormatFrame.Visible);
  fShowing = false;
}

void TfrmExportWizardAll::TakeFormat() {
  // The frame's values reach the model only here, on leaving the Options page and at the start of
  // the run.
  const TFormatObject format = fFormat->Values();
  ExportModel().Change([&format](TExportValues& v) {
    v.FormatName = format.Name;
    v.Size = format.Size;
    v.Quality = format.Quality;
    v.FullSize = format.FullSize;
  });
}

bool TfrmExportWizardAll::Entering(TExportWizardPage left, TExportWizardPage entered) {
  // The format is taken before ShowOptions, so the redraw shows the model with the frame's latest
  // values.
  if (left == TExportWizardPage::Options) TakeFormat();
  ShowOptions();
  // An unusable disc is said before the run, when the options show the writer.
  if (entered == TExportWizardPage::Options && ExportModel().Values().Has(edDisc) && fWriterList->currentIndex() >= 0)
    ChooseWriter(fWriterList->currentIndex());
  return true;
}

// --- the copyright text's menu -------------------------------------------------------------------

void TfrmExportWizardAll::CopyrightMenu(const QPoint& at) {
  QMenu* menu = fCopyright->createStandardContextMenu();
  menu->setObjectName(QStringLiteral("PlaceholderMenu"));
  // Null when the standard menu is empty; inserting before null appends, so the placeholders then
  // come first either way.
  QAction* first = menu->actions().value(0);
  for (const QString& placeholder : kPlaceholders) {
    auto* action = new QAction(placeholder, menu);
    connect(action, &QAction::triggered, this, [this, placeholder] { InsertPlaceholder(placeholder); });
    menu->insertAction(first, action);
  }
  // The separator goes between the placeholders and the standard edit actions.
  menu->insertSeparator(first);
  // The menu is shown without blocking and deletes itself once closed, so repeated right-clicks do
  // not pile up menus.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(fCopyright->mapToGlobal(at));
}

void TfrmExportWizardAll::InsertPlaceholder(const QString& placeholder) {
  // The placeholder replaces any selection at the cursor. The textChanged connection passes the
  // new text to the model.
  fCopyright->insert(placeholder);
  // Focus goes back to the edit, which the menu took.
  fCopyright->setFocus();
}

// --- the disc writer -----------------------------------------------------------------------------

TfrmExportWizardAll::TDiscState TfrmExportWizardAll::ParseDiscState(const QString& output) {
  TDiscState disc;
  static const QRegularExpression kStatus(QStringLiteral("^Media status\\s*:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
  static const QRegularExpression kSpace(QStringLiteral("^Media space\\s*:\\s*(\\d+)s"),
                                         QRegularExpression::MultilineOption);
  static const QRegularExpression kCurrent(QStringLiteral("^Media current\\s*:\\s*(.*)$"),
                                           QRegularExpression::MultilineOption);
  const QString status = kStatus.match(output).captured(1);
  // The state is 0 for blank, 1 for appendable and 2 for closed. A status matching none of these
  // leaves the state as TDiscState sets it.
  if (status.contains(QLatin1String("is blank")))
    disc.State = 0;
  else if (status.contains(QLatin1String("is closed")))
    disc.State = 2;
  else if (status.contains(QLatin1String("is appendable")))
    disc.State = 1;
  // The space is given in 2048-byte sectors and turned into whole MiB, rounded down. For example,
  // 512 sectors are 512 × 2048 = 1,048,576 bytes, which is 1 MiB.
  disc.FreeMiB = kSpace.match(output).captured(1).toLongLong() * 2048 / (1024 * 1024);
  const QString media = kCurrent.match(output).captured(1);
  const bool rewritable = media.contains(QLatin1String("RW")) || media.contains(QLatin1String("-RE")) ||
                          media.contains(QLatin1String("RAM"));
  // Only rewritable media that already hold data can be erased; a blank disc never enables "Erase
  // disc".
  disc.Erasable = rewritable && (disc.State == 1 || disc.State == 2);
  return disc;
}

void TfrmExportWizardAll::SetWriters(const std::vector<TBurnWriter>& writers) {
  fWriters = writers;
  // Filling the combo would fire ChooseWriter and read the disc for every added item, so the guard
  // is held while it is filled.
  fShowing = true;
  fWriterList->clear();
  for (const TBurnWriter& writer : fWriters) fWriterList->addItem(writer.Name);
  fWriterList->setCurrentIndex(fWriters.empty() ? -1 : 0);
  fShowing = false;
  const int index = fWriterList->currentIndex();
  // The model gets the selected index: 0 with writers, -1 without any.
  ExportModel().Change([index](TExportValues& v) { v.WriterIndex = index; });
  fEraseButton->setEnabled(false);
}

void TfrmExportWizardAll::ChooseWriter(int index) {
  // The choice is stored even when it is out of range, and the erase button stays off until a disc
  // has been read.
  ExportModel().Change([index](TExportValues& v) { v.WriterIndex = index; });
  fEraseButton->setEnabled(false);
  if (index < 0 || index >= int(fWriters.size())) return;
  const QString device = fWriters[size_t(index)].Device;
  for (;;) {
    // The disc is read again on each pass, so a disc changed before Retry is seen.
    const TDiscState disc = fReadDisc(device);
    fEraseButton->setEnabled(disc.Erasable);
    // Only a blank disc with free space ends the loop without a question. An appendable or closed
    // disc, or one that could not be read, brings the Abort/Retry message, and anything but Retry
    // ends the check.
    if (disc.State == 0 && disc.FreeMiB > 0) return;
    if (fAsk(QMessageBox::Critical, kDiscMessage, QMessageBox::Abort | QMessageBox::Retry) != QMessageBox::Retry)
      return;
  }
}

void TfrmExportWizardAll::EraseDisc() {
  const int index = fWriterList->currentIndex();
  if (index < 0 || index >= int(fWriters.size())) return;
  // Next is disabled while the erase runs and is then restored to its earlier state rather than
  // simply enabled.
  const bool next = NextButton()->isEnabled();
  NextButton()->setEnabled(false);
  fErase(this, fWriters[size_t(index)].Device);
  NextButton()->setEnabled(next);
  // The disc is read again after the erase, which updates the erase button and asks again if the
  // disc is still not blank.
  ChooseWriter(index);
}

// --- the run -------------------------------------------------------------------------------------

void TfrmExportWizardAll::RunExport() {
  TakeFormat();
  // The run takes the albums the list shows.
  ImagePage()->Release();
  // The controller writes through this window's own web exporter and XML writer members.
  TExportController& controller = ExportModel().Controller();
  controller.SetWebExporter(&fWeb);
  controller.SetXmlWriter(&fXml);
  controller.SetCompletion([this](const TExportController&) {
    // The controller tells no steps within an item: the item bar is full at the end.
    ItemBar()->setValue(100);
    fViewResults->show();
  });
  // Whatever ends the run ends the burn it was in.
  const auto burnt = qScopeGuard([this] { fBurning = false; });
  // Each progress report goes through Report, whose result is returned to the run.
  ExportModel().Run([this](const TExportController& c) { return Report(c); });
  // The order program gets the folder the run wrote to, also when "Directory" was left empty.
  if (ExportModel().PhotoOrderWanted())
    AddLog(QStringLiteral("Photo order of %1: the photo order manager comes in a later version")
               .arg(QDir::toNativeSeparators(ExportModel().ResultsDirectory())));
}

bool TfrmExportWizardAll::Report(const TExportController& controller) {
  const TExportWizardProgress p = TExportWizardModel::ProgressOf(controller);
  fBurning = p.Burning;
  // A disc cancelled half-way is of no use: Cancel waits until the burn is over.
  CancelButton()->setEnabled(!p.Burning && !CancelRequested());
  // During a burn the item bar shows the percentage taken from the burner's line, which is -1 when
  // the line carries none.
  const int item = p.Burning ? BurnPercent(p.Line2) : p.ItemPercent;
  return Progress(p.OverallPercent, item, p.Line1, p.Line2, p.Message);
}

void TfrmExportWizardAll::ViewResults() {
  const QString folder = ExportModel().ResultsDirectory();
  // The results folder is the one the run wrote to; a failure to open it is only logged.
  if (!fOpenFolder(folder)) AddLog(QStringLiteral("Error: %1 cannot be shown").arg(QDir::toNativeSeparators(folder)));
}

void TfrmExportWizardAll::closeEvent(QCloseEvent* event) {
  // While a burn is in progress, closing the window is refused, as with Cancel.
  if (fBurning) {
    event->ignore();
    return;
  }
  TfrmExportWizardBase::closeEvent(event);
}
