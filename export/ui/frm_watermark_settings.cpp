/*
 * Builds the watermark dialog: an image group and a text group, each with a position, margin and
 * opacity block from CreatePlacement, plus a sample view. Each control's change signal leads to
 * Redraw. Redraw reads the whole state back through Values, gives it to a TWatermarkController and
 * paints a fresh sample picture. ShowValues fills the controls while fShowing is set, so the
 * signals it causes skip Redraw, and then draws once. Values starts from fInitial, so fields
 * without a control pass through unchanged. accept runs the optional fStore hook; Execute sets
 * that hook to store and save the settings, and it restores the previous values when the save
 * throws.
 */
#include "export/ui/frm_watermark_settings.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

using export_ui::NewCheckBox;
using export_ui::NewSpinBox;

// The sample label gets exactly this size, and the note under it quotes these numbers.
const QSize kSampleSize(400, 300);
const QSize kLogoPreviewSize(160, 120);
// The index is the alignment id, with row = id / 3 and column = id % 3; for example id 5 gives row
// 1, column 2, "Centre right".
const char* const kPositionNames[9] = {"Top left",    "Top centre",    "Top right",     //
                                       "Centre left", "Centre",        "Centre right",  //
                                       "Bottom left", "Bottom centre", "Bottom right"};

// A neutral picture, dark at one corner and light at the other, so that light and dark watermarks
// both show on it.
QImage SamplePicture() {
  // The gradient fill covers every pixel, so the image has no undefined contents even though RGB32
  // is not cleared on creation.
  QImage image(kSampleSize, QImage::Format_RGB32);
  QPainter painter(&image);
  // The gradient runs diagonally from the top-left corner (dark) to the bottom-right corner
  // (light).
  QLinearGradient gradient(0, 0, kSampleSize.width(), kSampleSize.height());
  gradient.setColorAt(0, QColor(0x3c, 0x46, 0x55));
  gradient.setColorAt(1, QColor(0xc8, 0xbe, 0xaa));
  painter.fillRect(image.rect(), gradient);
  return image;
}

}  // namespace

TFrmWatermarkSettings::TFrmWatermarkSettings(const TWatermarkValues& values, QWidget* parent)
    : QDialog(parent), fInitial(values) {
  setObjectName(QStringLiteral("TFrmWatermarkSettings"));
  setWindowTitle(QStringLiteral("Watermark settings"));

  auto* sampleGroup = new QGroupBox(QStringLiteral("Sample"));
  fSampleView = new QLabel;
  fSampleView->setObjectName(QStringLiteral("Sample"));
  fSampleView->setFixedSize(kSampleSize);
  auto* sampleNote = new QLabel(QStringLiteral("As an export draws them on a %1 \u00D7 %2 picture.")
                                    .arg(kSampleSize.width())
                                    .arg(kSampleSize.height()));
  sampleNote->setWordWrap(true);
  auto* sampleLayout = new QVBoxLayout(sampleGroup);
  sampleLayout->addWidget(fSampleView);
  sampleLayout->addWidget(sampleNote);
  sampleLayout->addStretch();

  auto* settings = new QVBoxLayout;
  settings->addWidget(CreateImageGroup());
  settings->addWidget(CreateTextGroup());
  settings->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(settings, 1);
  columns->addWidget(sampleGroup);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TFrmWatermarkSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFrmWatermarkSettings::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  // fShowing is still true from its initializer, so every signal raised while the widgets were
  // built skipped Redraw; ShowValues ends with the first real draw.
  ShowValues(values);
}

QWidget* TFrmWatermarkSettings::CreatePlacement(const QString& prefix, TPlacementEdits& edits) {
  auto* grid = new QFrame;
  grid->setFrameShape(QFrame::StyledPanel);
  grid->setToolTip(QStringLiteral("Position on the picture"));
  auto* gridLayout = new QGridLayout(grid);
  // The group is parented to the grid frame, so Qt deletes it with the frame; the button ids 0..8
  // are the alignment values that ShowValues sets and Values reads.
  edits.Alignment = new QButtonGroup(grid);
  for (int alignment = 0; alignment < 9; ++alignment) {
    auto* button = new QRadioButton;
    // The prefix keeps the object names of the image and text placements apart, for example
    // "ImageAlignment4" and "TextAlignment4".
    button->setObjectName(prefix + QStringLiteral("Alignment%1").arg(alignment));
    button->setToolTip(QString::fromLatin1(kPositionNames[alignment]));
    button->setAccessibleName(button->toolTip());
    edits.Alignment->addButton(button, alignment);
    gridLayout->addWidget(button, alignment / 3, alignment % 3, Qt::AlignCenter);
  }
  // idToggled fires once for the button that turns off and once for the one that turns on;
  // redrawing only on the checked call gives one redraw per change.
  connect(edits.Alignment, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Redraw();
  });

  edits.HorizontalMargin = NewSpinBox(prefix + QStringLiteral("HorizontalMargin"), 0, 9999, QStringLiteral(" px."));
  edits.VerticalMargin = NewSpinBox(prefix + QStringLiteral("VerticalMargin"), 0, 9999, QStringLiteral(" px."));
  edits.Opacity = NewSpinBox(prefix + QStringLiteral("Opacity"), 0, 255);
  edits.Opacity->setToolTip(QStringLiteral("0 transparent .. 255 opaque"));
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(prefix + QStringLiteral("OpacitySlider"));
  slider->setRange(0, 255);
  slider->setPageStep(16);
  slider->setMinimumWidth(100);
  slider->setToolTip(edits.Opacity->toolTip());
  // The slider and the spin box mirror each other; setValue emits valueChanged only when the value
  // actually changes, so the two-way link does not loop.
  connect(slider, &QSlider::valueChanged, edits.Opacity, &QSpinBox::setValue);
  connect(edits.Opacity, &QSpinBox::valueChanged, slider, &QSlider::setValue);
  // Only the spin boxes are wired to Redraw; slider moves reach it through the opacity spin box.
  for (QSpinBox* edit : {edits.HorizontalMargin, edits.VerticalMargin, edits.Opacity})
    connect(edit, &QSpinBox::valueChanged, this, &TFrmWatermarkSettings::Redraw);

  auto* opacity = new QHBoxLayout;
  opacity->addWidget(slider, 1);
  opacity->addWidget(edits.Opacity);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Horizontal margin"), edits.HorizontalMargin);
  form->addRow(QStringLiteral("Vertical margin"), edits.VerticalMargin);
  form->addRow(QStringLiteral("Opacity"), opacity);

  auto* placement = new QWidget;
  auto* layout = new QHBoxLayout(placement);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* gridColumn = new QVBoxLayout;
  gridColumn->addWidget(new QLabel(QStringLiteral("Position")));
  gridColumn->addWidget(grid);
  gridColumn->addStretch();
  layout->addLayout(gridColumn);
  layout->addLayout(form, 1);
  return placement;
}

QWidget* TFrmWatermarkSettings::CreateImageGroup() {
  auto* group = new QGroupBox(QStringLiteral("Image watermark"));
  group->setObjectName(QStringLiteral("ImageGroup"));
  fUseImage = new QCheckBox(QStringLiteral("Use"));
  fUseImage->setObjectName(QStringLiteral("UseImage"));
  connect(fUseImage, &QCheckBox::toggled, this, &TFrmWatermarkSettings::Redraw);

  fImageFile = new QLineEdit;
  fImageFile->setObjectName(QStringLiteral("ImageWatermark"));
  connect(fImageFile, &QLineEdit::textChanged, this, &TFrmWatermarkSettings::Redraw);
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("ImageBrowse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Select watermark image"));
  connect(browse, &QToolButton::clicked, this, &TFrmWatermarkSettings::BrowseImage);
  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("File")));
  file->addWidget(fImageFile, 1);
  file->addWidget(browse);

  // The range is 1..100 percent, so the logo never gets a zero size.
  fImageSize = NewSpinBox(QStringLiteral("ImageSizePerc"), 1, 100, QStringLiteral(" %"));
  fImageSize->setToolTip(QStringLiteral("The logo's longer side against the picture's longer side"));
  connect(fImageSize, &QSpinBox::valueChanged, this, &TFrmWatermarkSettings::Redraw);
  auto* size = new QFormLayout;
  size->addRow(QStringLiteral("Size"), fImageSize);

  fImagePreview = new QLabel;
  fImagePreview->setObjectName(QStringLiteral("ImagePreview"));
  fImagePreview->setFixedSize(kLogoPreviewSize);
  fImagePreview->setAlignment(Qt::AlignCenter);
  fImagePreview->setFrameShape(QFrame::StyledPanel);

  auto* layout = new QGridLayout(group);
  layout->addWidget(fUseImage, 0, 0, 1, 2);
  layout->addLayout(file, 1, 0, 1, 2);
  layout->addWidget(CreatePlacement(QStringLiteral("Image"), fImagePlacement), 2, 0);
  layout->addLayout(size, 3, 0);
  // The logo preview spans rows 2 and 3 of column 1, next to the placement block and the size
  // field.
  layout->addWidget(fImagePreview, 2, 1, 2, 1, Qt::AlignTop | Qt::AlignRight);
  layout->setColumnStretch(0, 1);
  return group;
}

QWidget* TFrmWatermarkSettings::CreateTextGroup() {
  auto* group = new QGroupBox(QStringLiteral("Text watermark"));
  group->setObjectName(QStringLiteral("TextGroup"));
  fUseText = new QCheckBox(QStringLiteral("Use"));
  fUseText->setObjectName(QStringLiteral("UseText"));
  connect(fUseText, &QCheckBox::toggled, this, &TFrmWatermarkSettings::Redraw);

  fText = new QLineEdit;
  fText->setObjectName(QStringLiteral("TextWatermark"));
  fText->setToolTip(QStringLiteral("The context menu inserts the fields an export fills in"));
  // A custom policy makes the line edit emit customContextMenuRequested instead of showing its own
  // menu, so the placeholder entries can be added.
  fText->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fText, &QLineEdit::textChanged, this, &TFrmWatermarkSettings::Redraw);
  // exec blocks until the menu closes; the menu is then deleted here, since CreateTextMenu leaves
  // ownership with the caller.
  connect(fText, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = CreateTextMenu();
    menu->exec(fText->mapToGlobal(at));
    delete menu;
  });
  auto* copyright = new QToolButton;
  copyright->setObjectName(QStringLiteral("Copyright"));
  copyright->setText(QStringLiteral("\u00A9"));
  copyright->setToolTip(QStringLiteral("Insert the copyright sign"));
  connect(copyright, &QToolButton::clicked, this, [this] { InsertIntoText(QStringLiteral("\u00A9")); });
  auto* text = new QHBoxLayout;
  text->addWidget(new QLabel(QStringLiteral("Text")));
  text->addWidget(fText, 1);
  text->addWidget(copyright);

  // Push buttons of a dialog take Enter while focused; Enter is to mean OK throughout.
  fFontButton = new QPushButton;
  fFontButton->setObjectName(QStringLiteral("TextFont"));
  fFontButton->setAutoDefault(false);
  connect(fFontButton, &QPushButton::clicked, this, &TFrmWatermarkSettings::ChooseFont);
  fColorButton = new QPushButton;
  fColorButton->setObjectName(QStringLiteral("TextFontColor"));
  fColorButton->setAutoDefault(false);
  connect(fColorButton, &QPushButton::clicked, this, &TFrmWatermarkSettings::ChooseColor);
  auto* look = new QFormLayout;
  look->addRow(QStringLiteral("Font"), fFontButton);
  look->addRow(QStringLiteral("Colour"), fColorButton);

  auto* layout = new QVBoxLayout(group);
  layout->addWidget(fUseText);
  layout->addLayout(text);
  layout->addWidget(CreatePlacement(QStringLiteral("Text"), fTextPlacement));
  layout->addLayout(look);
  return group;
}

void TFrmWatermarkSettings::ShowValues(const TWatermarkValues& v) {
  // Each setter below emits change signals that lead to Redraw; with fShowing set, those calls
  // return at once.
  fShowing = true;
  fUseImage->setChecked(v.UseImage);
  fImageFile->setText(v.ImageWatermark);
  // A stored alignment outside 0..8 is clamped to the nearest end: 12 shows bottom right (8), and
  // -1 shows top left (0). Values then reports the clamped id.
  fImagePlacement.Alignment->button(std::clamp(v.ImageAlignment, 0, 8))->setChecked(true);
  fImagePlacement.HorizontalMargin->setValue(v.ImageHorizontalMargin);
  fImagePlacement.VerticalMargin->setValue(v.ImageVerticalMargin);
  fImagePlacement.Opacity->setValue(v.ImageOpacity);
  fImageSize->setValue(v.ImageSizePerc);
  fUseText->setChecked(v.UseText);
  fText->setText(v.TextWatermark);
  fTextPlacement.Alignment->button(std::clamp(v.TextAlignment, 0, 8))->setChecked(true);
  fTextPlacement.HorizontalMargin->setValue(v.TextHorizontalMargin);
  fTextPlacement.VerticalMargin->setValue(v.TextVerticalMargin);
  fTextPlacement.Opacity->setValue(v.TextOpacity);
  // The font comes from the watermark style derived from the values, so its family, size and
  // styles match what an export would use.
  fFont = WatermarkStyleOf(v).TextFont;
  fColor = v.TextFontColor;
  fShowing = false;
  // These run after fShowing is cleared, so Redraw really draws, and only once.
  ShowFont();
  ShowColor();
  Redraw();
}

TWatermarkValues TFrmWatermarkSettings::Values() const {
  // Starting from fInitial keeps every field that has no control; the lines below overwrite only
  // the edited ones.
  TWatermarkValues v = fInitial;
  v.ImageWatermark = fImageFile->text();
  v.UseImage = fUseImage->isChecked();
  // checkedId returns -1 when no button is checked, but ShowValues always checks one, so the value
  // here is in 0..8.
  v.ImageAlignment = fImagePlacement.Alignment->checkedId();
  v.ImageHorizontalMargin = fImagePlacement.HorizontalMargin->value();
  v.ImageVerticalMargin = fImagePlacement.VerticalMargin->value();
  v.ImageOpacity = fImagePlacement.Opacity->value();
  v.ImageSizePerc = fImageSize->value();
  v.TextWatermark = fText->text();
  v.UseText = fUseText->isChecked();
  v.TextAlignment = fTextPlacement.Alignment->checkedId();
  v.TextHorizontalMargin = fTextPlacement.HorizontalMargin->value();
  v.TextVerticalMargin = fTextPlacement.VerticalMargin->value();
  v.TextOpacity = fTextPlacement.Opacity->value();
  v.TextFontName = fFont.family();
  // A font given in pixels has no point size; the size it came with stays then.
  if (fFont.pointSize() > 0) v.TextFontSize = fFont.pointSize();
  // Each style bit is set or cleared on its own, so bits outside these four keep their value from
  // fInitial.
  v.TextFontStyle.set(fsBold, fFont.bold());
  v.TextFontStyle.set(fsItalic, fFont.italic());
  v.TextFontStyle.set(fsUnderline, fFont.underline());
  v.TextFontStyle.set(fsStrikeOut, fFont.strikeOut());
  v.TextFontColor = fColor;
  return v;
}

const QStringList& TFrmWatermarkSettings::Placeholders() {
  // Built once, on the first call, and shared by every dialog.
  static const QStringList placeholders = {QStringLiteral("{PHOTOGRAPHER}"), QStringLiteral("{DATE}"),
                                           QStringLiteral("{TIME}"), QStringLiteral("{SEQNO}"),
                                           QStringLiteral("{FILENAME}")};
  return placeholders;
}

void TFrmWatermarkSettings::InsertIntoText(const QString& text) {
  // insert replaces any selection and leaves the cursor after the new text; focus returns to the
  // line edit so typing can go on.
  fText->insert(text);
  fText->setFocus();
}

QMenu* TFrmWatermarkSettings::CreateTextMenu() {
  // The standard menu brings the line edit's own entries (undo, copy, paste and the like) ahead of
  // the placeholders.
  QMenu* menu = fText->createStandardContextMenu();
  menu->addSeparator();
  for (const QString& placeholder : Placeholders()) {
    QAction* action = menu->addAction(placeholder);
    action->setData(placeholder);
    // The placeholder is captured by value; the action is destroyed with the menu, and the
    // connection with it.
    connect(action, &QAction::triggered, this, [this, placeholder] { InsertIntoText(placeholder); });
  }
  return menu;
}

void TFrmWatermarkSettings::ShowFont() {
  fFontButton->setText(QStringLiteral("%1, %2 pt").arg(fFont.family()).arg(fFont.pointSize()));
  // The button shows the styles in its own size, so a large font does not stretch the dialog.
  QFont shown = fFont;
  // Only the point size is replaced, so family and styles still show; when the dialog's own font
  // is sized in pixels, the chosen size is kept.
  if (font().pointSizeF() > 0) shown.setPointSizeF(font().pointSizeF());
  fFontButton->setFont(shown);
}

void TFrmWatermarkSettings::ShowColor() {
  // A stored colour that converts to an invalid QColor is shown as a transparent swatch with the
  // text "Default".
  const QColor color = ColorToQColor(fColor);
  QPixmap swatch(16, 16);
  swatch.fill(color.isValid() ? color : Qt::transparent);
  {
    // The painter lives in its own block, so it has finished with the pixmap before the pixmap
    // becomes the icon.
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrinking the rectangle by one pixel keeps the 1 px outline inside the 16 × 16 swatch,
    // running from (0,0) to (15,15).
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  }
  fColorButton->setIcon(QIcon(swatch));
  fColorButton->setText(color.isValid() ? color.name() : QStringLiteral("Default"));
}

void TFrmWatermarkSettings::BrowseImage() {
  // The dialog opens in the folder of the file currently entered.
  QFileDialog dialog(this, QStringLiteral("Select watermark image"), QFileInfo(fImageFile->text()).path(),
                     QStringLiteral("Image files (*.jpg *.bmp *.png *.psd)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  // Setting the text fires textChanged, which redraws with the new logo.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    fImageFile->setText(dialog.selectedFiles().constFirst());
}

void TFrmWatermarkSettings::ChooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, fFont, this, QStringLiteral("Watermark font"));
  // Cancel leaves the font as it was.
  if (!ok) return;
  fFont = chosen;
  ShowFont();
  Redraw();
}

void TFrmWatermarkSettings::ChooseColor() {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(fColor), this, QStringLiteral("Watermark colour"));
  // QColorDialog returns an invalid colour on cancel; the stored colour then stays.
  if (!chosen.isValid()) return;
  fColor = ColorFromQColor(chosen);
  ShowColor();
  Redraw();
}

void TFrmWatermarkSettings::Redraw() {
  // Skipped while ShowValues fills the widgets; ShowValues calls this itself once it is done.
  if (fShowing) return;
  const TWatermarkValues values = Values();
  // The controller that exports use loads the logo too: the preview shows what an export would take.
  fController.SetStyle(WatermarkStyleOf(values));
  const QImage& logo = fController.Logo();
  if (logo.isNull()) {
    fImagePreview->setPixmap(QPixmap());
    fImagePreview->setText(QStringLiteral("No picture"));
  } else {
    // The logo is scaled to fit inside the preview's contents area, keeping its aspect ratio.
    fImagePreview->setPixmap(QPixmap::fromImage(
        logo.scaled(fImagePreview->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  // Each redraw starts from a clean sample, so earlier watermarks do not pile up on it.
  fSample = SamplePicture();
  // Apply draws onto fSample in place; the use-text and use-image flags come from the same values
  // that set the style.
  fController.Apply(fSample, values.UseText, values.TextWatermark, values.UseImage);
  fSampleView->setPixmap(QPixmap::fromImage(fSample));
}

void TFrmWatermarkSettings::accept() {
  // Without a hook, OK simply closes, as when the dialog runs on the caller's own values; a hook
  // that returns false keeps the dialog open.
  if (fStore && !fStore(Values())) return;
  QDialog::accept();
}

bool TFrmWatermarkSettings::Execute(QWidget* parent, TApplicationSettings& settings) {
  // The hook below captures this reference and dialog by reference; both stay valid because the
  // dialog lives only inside this call.
  TWatermarkSettings& watermarks = settings.WatermarkSettings();
  TFrmWatermarkSettings dialog(watermarks.Values(), parent);
  dialog.fStore = [&](const TWatermarkValues& values) {
    // The values before the change are kept so that a failed save can put them back.
    const TWatermarkValues before = watermarks.Values();
    // The new values must be in the settings before Save, since Save writes what the settings
    // hold.
    watermarks.SetValues(values);
    try {
      settings.Save();
      return true;
    } catch (const std::exception& e) {
      // Cancel after a failed save is to leave the settings as they were.
      watermarks.SetValues(before);
      const QString error = QString::fromUtf8(e.what());
      Log(QStringLiteral("TFrmWatermarkSettings.Ok"), QStringLiteral("Error: ") + error);
      QMessageBox::warning(&dialog, dialog.windowTitle(), error);
      return false;
    }
  };
  // Accepted means the hook succeeded, because accept closes only after the store has worked.
  return dialog.exec() == QDialog::Accepted;
}
