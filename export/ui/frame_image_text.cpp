#include "export/ui/frame_image_text.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"
#include "imaging/watermark.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Button ids are the alignment values the image routine reads.
const std::pair<int, const char*> kAlignments[] = {{0, "Left"}, {2, "Center"}, {1, "Right"}};

}  // namespace

TFrameImageText::TFrameImageText(TApplicationSettings& settings, const QString& caption, QWidget* parent)
    : QWidget(parent), fSettings(settings) {
  setObjectName(QStringLiteral("TFrameImageText"));
  // Cancelling gives no font, so ChooseFont leaves the settings alone.
  fChooseFont = [](QWidget* parent, const QFont& current) -> std::optional<QFont> {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, parent, QStringLiteral("Image text font"));
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
  };

  fUse = export_ui::NewCheckBox(QStringLiteral("UseText"), caption);
  connect(fUse, &QCheckBox::toggled, this, &TFrameImageText::UpdateEnabled);
  fText = new QLineEdit(settings.Text(TTextSetting::CopyrightText));
  fText->setObjectName(QStringLiteral("Text"));
  fText->setToolTip(QStringLiteral("Drawn under the picture"));

  auto* copyright = new QToolButton;
  copyright->setObjectName(QStringLiteral("Copyright"));
  copyright->setText(QStringLiteral("\u00A9"));
  copyright->setToolTip(QStringLiteral("The copyright sign"));
  connect(copyright, &QToolButton::clicked, this, &TFrameImageText::SetCopyrightSign);
  fFont = new QPushButton(QStringLiteral("Font..."));
  fFont->setObjectName(QStringLiteral("Font"));
  fFont->setAutoDefault(false);
  connect(fFont, &QPushButton::clicked, this, &TFrameImageText::ChooseFont);
  fAlignment = new QButtonGroup(this);
  auto* tools = new QHBoxLayout;
  tools->setContentsMargins(0, 0, 0, 0);
  tools->addWidget(copyright);
  tools->addWidget(fFont);
  tools->addSpacing(8);
  // Buttons appear as Left, Center, Right, and each id is its alignment value from kAlignments.
  for (const auto& [alignment, name] : kAlignments) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(name));
    button->setCheckable(true);
    fAlignment->addButton(button, alignment);
    tools->addWidget(button);
  }
  tools->addStretch();
  // button() gives null for an id not in the group, so a stored value outside 0 to 2 leaves no
  // button checked.
  if (QAbstractButton* current = fAlignment->button(settings.Integer(TIntSetting::ImgTextFontAlign)))
    current->setChecked(true);
  // idClicked fires on user clicks only, not on the setChecked calls here.
  connect(fAlignment, &QButtonGroup::idClicked, this, &TFrameImageText::ChooseAlignment);
  fTools = new QWidget;
  fTools->setLayout(tools);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fUse);
  layout->addWidget(fText);
  layout->addWidget(fTools);
  // Called here because the box starts unchecked and emits no toggled for that.
  ShowFont();
  UpdateEnabled();
}

bool TFrameImageText::UseText() const {
  return fUse->isChecked();
}

void TFrameImageText::SetUseText(bool on) {
  fUse->setChecked(on);
}

QString TFrameImageText::Text() const {
  return fText->text();
}

void TFrameImageText::SetText(const QString& text) {
  fText->setText(text);
}

// Empty when the box is unchecked, whatever the line edit holds.
QString TFrameImageText::TextUsed() const {
  return UseText() ? Text() : QString();
}

void TFrameImageText::SetCopyrightSign() {
  // Replaces the whole text with the sign rather than inserting it at the cursor.
  fText->setText(QStringLiteral("\u00A9"));
  fText->setFocus();
}

void TFrameImageText::ChooseAlignment(int alignment) {
  // Checking this button in the exclusive group unchecks the others; a call from code gets the
  // same display as a click.
  if (QAbstractButton* button = fAlignment->button(alignment)) button->setChecked(true);
  // Stored and saved at once, so Style and ApplicationImageTextStyle see it from now on.
  fSettings.SetInteger(TIntSetting::ImgTextFontAlign, alignment);
  SaveSettings(QStringLiteral("Alignment"));
}

QFont TFrameImageText::SettingsTextFont() const {
  return SettingsFont(fSettings.Text(TTextSetting::ImgTextFontName), fSettings.Integer(TIntSetting::ImgTextFontHeight),
                      fSettings.ImgTextFontStyles());
}

TImageTextStyle TFrameImageText::Style() const {
  TImageTextStyle style;
  style.Font = SettingsTextFont();
  style.Color = ColorToQColor(fSettings.Color(TColorSetting::ImgTextFontColor));
  style.Alignment = fSettings.Integer(TIntSetting::ImgTextFontAlign);
  return style;
}

void TFrameImageText::ChooseFont() {
  if (!fChooseFont) return;
  // The dialog opens on the font the settings hold, not on any font shown in the widgets.
  const std::optional<QFont> chosen = fChooseFont(window(), SettingsTextFont());
  if (!chosen) return;
  fSettings.SetText(TTextSetting::ImgTextFontName, chosen->family());
  // A font given in pixels has no point size; the size it came with stays then.
  if (chosen->pointSize() > 0) fSettings.SetInteger(TIntSetting::ImgTextFontHeight, chosen->pointSize());
  // Starts from the stored styles and sets only the four flags the dialog returns.
  TFontStyles styles = fSettings.ImgTextFontStyles();
  styles.set(fsBold, chosen->bold());
  styles.set(fsItalic, chosen->italic());
  styles.set(fsUnderline, chosen->underline());
  styles.set(fsStrikeOut, chosen->strikeOut());
  fSettings.SetImgTextFontStyles(styles);
  SaveSettings(QStringLiteral("Font"));
  ShowFont();
}

void TFrameImageText::ShowFont() {
  const QFont font = SettingsTextFont();
  // Built from the settings, so the tooltip shows the font as stored.
  fFont->setToolTip(QStringLiteral("%1, %2 pt").arg(font.family()).arg(font.pointSize()));
}

void TFrameImageText::SaveSettings(const QString& what) {
  // On failure the new values stay in memory but are not written; the error is logged and shown.
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    // The log source names the step, e.g. "TFrameImageText.Font".
    Log(QStringLiteral("TFrameImageText.") + what, QStringLiteral("Error: ") + error);
    QMessageBox::warning(this, window()->windowTitle(), error);
  }
}

void TFrameImageText::UpdateEnabled() {
  // Both rows follow the box; the box itself stays enabled.
  fText->setEnabled(fUse->isChecked());
  fTools->setEnabled(fUse->isChecked());
}
