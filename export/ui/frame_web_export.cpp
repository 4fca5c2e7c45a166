/*
 * Edits one part of a web layout: image size, quality and named format, the texts shown with the
 * pictures, the template, and the look (style sheet, background image, colours, border).
 * ShowValues copies a TWebLayoutDetailsValues into the widgets and Values reads them back. The
 * colours go through the fColors table, whose member pointers tie each colour button to its field
 * in both directions. While fShowing is set, size and compression changes come from code, so
 * ImageValueEdited keeps the format name and only a hand edit drops it. The two format commands
 * open windows without waiting; QPointer members hold them, so a second click while one is open
 * does nothing. UpdateEnabled greys the look fields while a style sheet is named and the template
 * fields while the template is off.
 */
#include "export/ui/frame_web_export.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"
#include "export/ui/frm_format_chooser.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using export_ui::NewCheckBox;
using export_ui::NewPathRow;
using export_ui::NewSpinBox;

// The prefix of this frame's log entries; StoreImageFormat appends ".SaveFormat" to it.
const QString kWhere = QStringLiteral("TframeWebExport");

// A template region's name, typed in; title and date may be left out with "[None]", the content
// always has a region.
QComboBox* NewRegionBox(const QString& name, bool mayBeNone) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setEditable(true);
  if (mayBeNone) {
    box->addItem(TframeWebExport::NoRegionText);
    box->setToolTip(
        QStringLiteral("The name of the template's region; %1 leaves it out").arg(TframeWebExport::NoRegionText));
  } else {
    box->setToolTip(QStringLiteral("The name of the template's region"));
  }
  box->setMinimumContentsLength(12);
  return box;
}

}  // namespace

// fColors must be filled before the groups are built. CreateLookGroup walks the table and
// NewColorButton keeps pointers into its elements.
TframeWebExport::TframeWebExport(TApplicationSettings& settings, QWidget* parent)
    : QWidget(parent), fSettings(settings) {
  setObjectName(QStringLiteral("TframeWebExport"));
  // The default chooser is the Qt colour dialog, which returns an invalid colour on cancel.
  // SetChooseColor can replace it.
  fChooseColor = [](QWidget* parent, const QColor& current, const QString& title) {
    return QColorDialog::getColor(current, parent, title);
  };
  // The border colour must stay the last entry. CreateLookGroup leaves fColors.back() out of the
  // grid and puts it in the border row, and UpdateEnabled ties its button to the border check box.
  fColors = {{&TWebLayoutDetailsValues::FBgColor, "BgColor", "Background"},
             {&TWebLayoutDetailsValues::FFgColor, "FgColor", "Text"},
             {&TWebLayoutDetailsValues::Flink, "LinkColor", "Link"},
             {&TWebLayoutDetailsValues::FActive, "ActiveColor", "Active link"},
             {&TWebLayoutDetailsValues::Fvisited, "VisitedColor", "Visited link"},
             {&TWebLayoutDetailsValues::FImgBgColor, "ImgBgColor", "Image cell"},
             {&TWebLayoutDetailsValues::FTxtBgColor, "TxtBgColor", "Text cell"},
             {&TWebLayoutDetailsValues::FBorderColor, "BorderColor", "Border colour"}};

  auto* left = new QVBoxLayout;
  left->addWidget(CreateImageGroup());
  left->addWidget(CreateTextGroup());
  left->addWidget(CreateTemplateGroup());
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(CreateLookGroup());
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  // Default values give every spin box, label and colour button a first content, and run
  // UpdateEnabled once before a caller shows real values.
  ShowValues(TWebLayoutDetailsValues());
}

QWidget* TframeWebExport::CreateImageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Image"));
  group->setObjectName(QStringLiteral("Image"));
  // Size runs from 0 to 10000 and compression from 10 to 100. A value set outside these is clamped
  // by QSpinBox.
  fSize = NewSpinBox(QStringLiteral("Size"), 0, 10000, QStringLiteral(" Pixels"));
  fSize->setToolTip(QStringLiteral("The longer side of the pictures"));
  fCompression = NewSpinBox(QStringLiteral("Compression"), 10, 100);
  fFormatLabel = new QLabel;
  fFormatLabel->setObjectName(QStringLiteral("FormatName"));
  fFormatLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* select = new QPushButton(QStringLiteral("Select image format"));
  select->setObjectName(QStringLiteral("SelectFormat"));
  auto* save = new QPushButton(QStringLiteral("Save image format"));
  save->setObjectName(QStringLiteral("SaveFormat"));
  connect(select, &QPushButton::clicked, this, &TframeWebExport::SelectImageFormat);
  connect(save, &QPushButton::clicked, this, &TframeWebExport::SaveImageFormat);
  // valueChanged also fires on setValue from code, which is why ShowValues and ApplyFormat raise
  // fShowing around their calls.
  for (QSpinBox* edit : {fSize, fCompression})
    connect(edit, &QSpinBox::valueChanged, this, &TframeWebExport::ImageValueEdited);

  auto* quality = new QHBoxLayout;
  quality->addWidget(fCompression);
  quality->addWidget(new QLabel(QStringLiteral("% Image quality")));
  quality->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(select);
  buttons->addWidget(save);
  buttons->addStretch();
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("Image size"), fSize);
  form->addRow(QStringLiteral("Compression"), quality);
  form->addRow(QStringLiteral("Image format"), fFormatLabel);
  form->addRow(buttons);
  return group;
}

QWidget* TframeWebExport::CreateTextGroup() {
  auto* group = new QGroupBox(QStringLiteral("Text with the picture"));
  fPhotoNo = NewCheckBox(QStringLiteral("PhotoNo"), QStringLiteral("Photo number"));
  fRemarks = NewCheckBox(QStringLiteral("Remarks"), QStringLiteral("Remarks"));
  fLocation = NewCheckBox(QStringLiteral("Location"), QStringLiteral("Location"));
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(fPhotoNo);
  layout->addWidget(fRemarks);
  layout->addWidget(fLocation);
  layout->addStretch();
  return group;
}

QWidget* TframeWebExport::CreateTemplateGroup() {
  auto* group = new QGroupBox(QStringLiteral("Template"));
  fUseTemplate = NewCheckBox(QStringLiteral("UseTemplate"), QStringLiteral("Use template"));
  // NewPathRow fills fTemplateFile and returns the row widget that is placed in the form.
  QWidget* file = NewPathRow(fTemplateFile, QStringLiteral("TemplateFile"), QStringLiteral("Select template"),
                             QStringLiteral("Templates (*.htm *.html *.dwt);;All files (*)"));
  fTemplateContent = NewRegionBox(QStringLiteral("TemplateContent"), false);
  fTemplateTitle = NewRegionBox(QStringLiteral("TemplateTitle"), true);
  fTemplateDate = NewRegionBox(QStringLiteral("TemplateDate"), true);
  // Toggling the template re-runs UpdateEnabled, so the file and region fields follow the check
  // box at once.
  connect(fUseTemplate, &QCheckBox::toggled, this, &TframeWebExport::UpdateEnabled);
  auto* form = new QFormLayout(group);
  form->addRow(fUseTemplate);
  form->addRow(QStringLiteral("Template file"), file);
  form->addRow(QStringLiteral("Content region"), fTemplateContent);
  form->addRow(QStringLiteral("Title region"), fTemplateTitle);
  form->addRow(QStringLiteral("Date region"), fTemplateDate);
  return group;
}

QWidget* TframeWebExport::CreateLookGroup() {
  auto* group = new QGroupBox(QStringLiteral("Look"));
  QWidget* styleSheet = NewPathRow(fStyleSheet, QStringLiteral("StyleSheet"), QStringLiteral("Select style sheet"),
                                   QStringLiteral("Style sheets (*.css);;All files (*)"));
  QWidget* background = NewPathRow(fBGImage, QStringLiteral("BGImage"), QStringLiteral("Select background image"),
                                   QStringLiteral("Images (*.jpg *.jpeg *.png *.gif);;All files (*)"));
  // Each edit of the style sheet path re-runs UpdateEnabled. Typing the first character greys the
  // look fields, and clearing it enables them again.
  connect(fStyleSheet, &QLineEdit::textChanged, this, &TframeWebExport::UpdateEnabled);
  auto* note = new QLabel(QStringLiteral("With a style sheet, it decides the colours, the background and the border."));
  note->setWordWrap(true);

  // The page's colours; the border's own colour sits with the border.
  fColorGroup = new QGroupBox(QStringLiteral("Colours"));
  auto* grid = new QGridLayout(fColorGroup);
  // The test i + 1 < size skips the last entry, the border colour, and cannot wrap when fColors is
  // empty. Two colours go on each row: labels in columns 0 and 2, buttons in 1 and 3. For example,
  // i = 5 gives row 2, label column 2 and button column 3; with eight entries, i runs 0 to 6, so
  // the grid has four rows.
  for (size_t i = 0; i + 1 < fColors.size(); ++i) {
    // The expression groups as (i % 2) * 2, giving column 0 or 2.
    const int row = int(i) / 2, column = int(i) % 2 * 2;
    auto* label = new QLabel(QString::fromLatin1(fColors[i].Caption));
    QPushButton* button = NewColorButton(fColors[i]);
    label->setBuddy(button);
    grid->addWidget(label, row, column);
    grid->addWidget(button, row, column + 1);
  }
  // Only the button columns, 1 and 3, take spare width; the labels keep their natural size.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  fBorder = NewCheckBox(QStringLiteral("Border"), QStringLiteral("Border"));
  fBorderSize = NewSpinBox(QStringLiteral("BorderSize"), 0, 100, QStringLiteral(" Pixels"));
  connect(fBorder, &QCheckBox::toggled, this, &TframeWebExport::UpdateEnabled);
  QPushButton* borderColor = NewColorButton(fColors.back());
  auto* borderColorLabel = new QLabel(QStringLiteral("Colour"));
  borderColorLabel->setBuddy(borderColor);
  auto* border = new QHBoxLayout;
  border->addWidget(fBorder);
  border->addWidget(fBorderSize);
  border->addSpacing(12);
  border->addWidget(borderColorLabel);
  border->addWidget(borderColor);
  border->addStretch();

  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("Style sheet"), styleSheet);
  form->addRow(QStringLiteral("Background image"), background);
  form->addRow(note);
  form->addRow(fColorGroup);
  form->addRow(border);
  return group;
}

// The button is stored in the entry itself, so ShowColor and UpdateEnabled reach it through
// fColors. The lambda captures the entry's address, so fColors must not grow or shrink after this.
QPushButton* TframeWebExport::NewColorButton(TColorEdit& edit) {
  edit.Button = new QPushButton;
  edit.Button->setObjectName(QString::fromLatin1(edit.Name));
  edit.Button->setAccessibleName(QString::fromLatin1(edit.Caption));
  edit.Button->setToolTip(QString::fromLatin1(edit.Caption));
  // Pointers into fColors stay valid: the vector is filled once, before the buttons are made.
  TColorEdit* target = &edit;
  connect(edit.Button, &QPushButton::clicked, this, [this, target] { ChooseColor(*target); });
  return edit.Button;
}

// The swatch is filled with the colour, or left transparent when ColorToQColor gives an invalid
// colour. The caption is tested in this order: clNone shows "None" whatever its conversion, a
// valid colour shows its "#rrggbb" name, and anything else shows "Default".
void TframeWebExport::ShowColor(TColorEdit& edit) {
  const QColor color = ColorToQColor(edit.Value);
  QPixmap swatch(16, 16);
  swatch.fill(color.isValid() ? color : Qt::transparent);
  {
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // A 16×16 rect shrunk by one pixel keeps the one-pixel outline inside the swatch, on pixels 0
    // to 15.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  }
  edit.Button->setIcon(QIcon(swatch));
  edit.Button->setText(edit.Value == clNone ? QStringLiteral("None")
                       : color.isValid()    ? color.name()
                                            : QStringLiteral("Default"));
}

// The dialog takes the top-level window as parent. A missing chooser or an invalid result (cancel)
// leaves the value and the button unchanged.
void TframeWebExport::ChooseColor(TColorEdit& edit) {
  if (!fChooseColor) return;
  const QColor chosen = fChooseColor(window(), ColorToQColor(edit.Value), QString::fromLatin1(edit.Caption));
  if (!chosen.isValid()) return;
  edit.Value = ColorFromQColor(chosen);
  ShowColor(edit);
}

// While fShowing is set, the spin box changes do not reach ImageValueEdited's clearing. The format
// name shown is the one in values. Toggled signals still run UpdateEnabled during the fills; the
// final call settles the states once every field is set.
void TframeWebExport::ShowValues(const TWebLayoutDetailsValues& values) {
  fShowing = true;
  fSize->setValue(values.FSize);
  fCompression->setValue(values.FCompression);
  fFormatName = values.FImageFormatName;
  ShowFormatName();
  fLocation->setChecked(values.FLocation);
  fRemarks->setChecked(values.FRemarks);
  fPhotoNo->setChecked(values.FPhotoNo);
  fStyleSheet->setText(values.Fstylesheet);
  fBGImage->setText(values.FBGImage);
  // Each colour is read through its member pointer and redrawn, so the table and the buttons agree
  // with values.
  for (TColorEdit& edit : fColors) {
    edit.Value = values.*edit.Member;
    ShowColor(edit);
  }
  fBorder->setChecked(values.FBorder);
  fBorderSize->setValue(values.FBorderSize);
  fUseTemplate->setChecked(values.FUseTemplate);
  fTemplateFile->setText(values.FTemplateFile);
  // setEditText shows the name even when it is not an item of the box.
  fTemplateContent->setEditText(values.FTemplateContent);
  fTemplateTitle->setEditText(values.FTemplateTitle);
  fTemplateDate->setEditText(values.FTemplateDate);
  fShowing = false;
  UpdateEnabled();
}

// The colours come from fColors, which only ShowValues and ChooseColor change, not from the
// buttons.
TWebLayoutDetailsValues TframeWebExport::Values() const {
  TWebLayoutDetailsValues values;
  values.FSize = fSize->value();
  values.FCompression = fCompression->value();
  values.FImageFormatName = fFormatName;
  values.FLocation = fLocation->isChecked();
  values.FRemarks = fRemarks->isChecked();
  values.FPhotoNo = fPhotoNo->isChecked();
  values.Fstylesheet = fStyleSheet->text();
  values.FBGImage = fBGImage->text();
  for (const TColorEdit& edit : fColors) values.*edit.Member = edit.Value;
  values.FBorder = fBorder->isChecked();
  values.FBorderSize = fBorderSize->value();
  values.FUseTemplate = fUseTemplate->isChecked();
  values.FTemplateFile = fTemplateFile->text();
  // For an editable box, currentText is the typed text, so a chosen "[None]" comes back as that
  // literal string.
  values.FTemplateContent = fTemplateContent->currentText();
  values.FTemplateTitle = fTemplateTitle->currentText();
  values.FTemplateDate = fTemplateDate->currentText();
  return values;
}

void TframeWebExport::ShowFormatName() {
  // An empty name shows NoFormatText rather than a blank label.
  fFormatLabel->setText(fFormatName.isEmpty() ? NoFormatText : fFormatName);
}

// A size or compression typed by hand no longer matches the named format, so the name is dropped.
// Changes from ShowValues or ApplyFormat, and a name that is already empty, return early.
void TframeWebExport::ImageValueEdited() {
  if (fShowing || fFormatName.isEmpty()) return;
  fFormatName.clear();
  ShowFormatName();
}

// The name is set after fShowing is cleared. Setting it before would not matter, because the guard
// already stops the spin boxes from clearing it.
void TframeWebExport::ApplyFormat(const TFormatObject& format) {
  fShowing = true;
  fSize->setValue(format.Size);
  fCompression->setValue(format.Quality);
  fShowing = false;
  fFormatName = format.Name;
  ShowFormatName();
}

TfrmFormatChooser* TframeWebExport::FormatChooser() const {
  return fChooser;
}

QInputDialog* TframeWebExport::NamePrompt() const {
  return fNamePrompt;
}

QMessageBox* TframeWebExport::Message() const {
  return fMessage;
}

// Only one chooser opens at a time. fChooser reads null again once that window object is
// destroyed. The chooser's callback runs ApplyFormat on the chosen format.
void TframeWebExport::SelectImageFormat() {
  if (fChooser) return;
  fChooser = TfrmFormatChooser::Open(this, fSettings.FormatList(), fFormatName,
                                     [this](const TFormatObject& format) { ApplyFormat(format); });
}

// The label shows the current values, for example "Name of the format of 800 pixels at 75 %
// quality:". With WA_DeleteOnClose the prompt is deleted on closing, fNamePrompt turns null, and
// the command can open again. textValueSelected carries the typed name on OK.
void TframeWebExport::SaveImageFormat() {
  if (fNamePrompt) return;
  fNamePrompt = new QInputDialog(this);
  fNamePrompt->setAttribute(Qt::WA_DeleteOnClose);
  fNamePrompt->setWindowTitle(QStringLiteral("Save image format"));
  fNamePrompt->setLabelText(QStringLiteral("Name of the format of %1 pixels at %2 % quality:")
                                .arg(fSize->value())
                                .arg(fCompression->value()));
  connect(fNamePrompt, &QInputDialog::textValueSelected, this, [this](const QString& name) { StoreImageFormat(name); });
  fNamePrompt->open();
}

// A blank name, after trimming, fails with no message. The format is added first and then saved. A
// refused add shows a message and saves nothing.
bool TframeWebExport::StoreImageFormat(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return false;
  TFormatList& formats = fSettings.FormatList();
  TFormatObject format;
  format.Name = trimmed;
  format.Size = fSize->value();
  format.Quality = fCompression->value();
  if (!formats.Add(format)) {
    ShowMessage(QStringLiteral("Duplicate format-name: ") + trimmed);
    return false;
  }
  // If Save throws, the new entry is removed again so the in-memory list matches the file. The
  // error is logged and shown, and the shown format name stays as it was.
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    // A format the settings file does not hold would be gone at the next start.
    formats.Remove(trimmed);
    const QString error = QString::fromUtf8(e.what());
    Log(kWhere + QStringLiteral(".SaveFormat"), QStringLiteral("Error: ") + error);
    ShowMessage(error);
    return false;
  }
  // The part takes the new name only after both the add and the save succeeded.
  fFormatName = trimmed;
  ShowFormatName();
  return true;
}

// Any earlier message still open is closed first, so at most one refusal box shows. The new box
// does not block, is deleted on close, and fMessage then reads null.
void TframeWebExport::ShowMessage(const QString& text) {
  if (fMessage) fMessage->close();
  fMessage = new QMessageBox(QMessageBox::Warning, QStringLiteral("Save image format"), text, QMessageBox::Ok, this);
  fMessage->setAttribute(Qt::WA_DeleteOnClose);
  fMessage->open();
}

// Whitespace alone counts as no style sheet. Border size and border colour need both the own look
// and the border check box. For the template path, the line edit's parent widget is enabled or
// disabled.
void TframeWebExport::UpdateEnabled() {
  // A style sheet decides the look: the values stay, but they do not reach the pages.
  const bool ownLook = fStyleSheet->text().trimmed().isEmpty();
  fBGImage->parentWidget()->setEnabled(ownLook);
  fColorGroup->setEnabled(ownLook);
  fBorder->setEnabled(ownLook);
  fBorderSize->setEnabled(ownLook && fBorder->isChecked());
  fColors.back().Button->setEnabled(ownLook && fBorder->isChecked());
  const bool useTemplate = fUseTemplate->isChecked();
  for (QWidget* edit : {static_cast<QWidget*>(fTemplateFile->parentWidget()), static_cast<QWidget*>(fTemplateContent),
                        static_cast<QWidget*>(fTemplateTitle), static_cast<QWidget*>(fTemplateDate)})
    edit->setEnabled(useTemplate);
}
