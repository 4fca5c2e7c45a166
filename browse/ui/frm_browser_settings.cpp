/*
 * Edits four thumbnail and selection settings in a modal dialog. The constructor builds spin boxes
 * and a colour button and fills them from the settings, and OK writes them back and saves. The
 * shadow colour lives in fColor and is shown on the button. The settings hold that colour as a
 * packed 0x00BBGGRR integer, which ColorOf and ValueOf convert. Choosing a colour goes through the
 * replaceable fChoose hook.
 */
#include "browse/ui/frm_browser_settings.h"

#include "common/log.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

TfrmBrowserSettings::TfrmBrowserSettings(QWidget* parent, TApplicationSettings& settings)
    : QDialog(parent), fSettings(settings) {
  setWindowTitle(QStringLiteral("Browser settings"));
  setObjectName(QStringLiteral("TfrmBrowserSettings"));
  fMargin = new QSpinBox;
  fMargin->setRange(0, 32);
  fShadowSize = new QSpinBox;
  fShadowSize->setRange(0, 32);
  fInterval = new QSpinBox;
  fInterval->setRange(0, 10000);
  fInterval->setSingleStep(50);
  fInterval->setSuffix(QStringLiteral(" ms"));
  fColorButton = new QPushButton;
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Margin"), fMargin);
  form->addRow(QStringLiteral("Shadow size"), fShadowSize);
  form->addRow(QStringLiteral("Shadow colour"), fColorButton);
  form->addRow(QStringLiteral("Select interval"), fInterval);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // OK runs Ok instead of accept, so a failed save keeps the dialog open; Cancel rejects straight
  // away.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fColorButton, &QPushButton::clicked, this, &TfrmBrowserSettings::ChooseShadowColor);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // A hook given later through SetChooseColor replaces this colour dialog.
  fChoose = [this](const QColor& current) {
    return QColorDialog::getColor(current, this, QStringLiteral("Shadow colour"));
  };
  fMargin->setValue(settings.Integer(TIntSetting::ThumbnailMargin));
  fShadowSize->setValue(settings.Integer(TIntSetting::ThumbnailShadowSize));
  fInterval->setValue(settings.Integer(TIntSetting::SelectInterval));
  SetShadowColor(ColorOf(settings.Color(TColorSetting::ThumbnailShadowColor)));
}

void TfrmBrowserSettings::SetShadowColor(const QColor& color) {
  fColor = color;
  fColorButton->setText(color.name());
  fColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void TfrmBrowserSettings::ChooseShadowColor() {
  // With no hook, the invalid QColor leaves the colour as it was, just as a cancelled dialog does.
  const QColor chosen = fChoose ? fChoose(fColor) : QColor();
  if (chosen.isValid()) SetShadowColor(chosen);
}

bool TfrmBrowserSettings::Ok() {
  fSettings.SetInteger(TIntSetting::ThumbnailMargin, fMargin->value());
  fSettings.SetInteger(TIntSetting::ThumbnailShadowSize, fShadowSize->value());
  fSettings.SetInteger(TIntSetting::SelectInterval, fInterval->value());
  fSettings.SetColor(TColorSetting::ThumbnailShadowColor, ValueOf(fColor));
  // Only a Save that throws std::exception is caught here: it is logged and shown to the user, and
  // false is returned without accept.
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    Log(QStringLiteral("TfrmBrowserSettings.Ok"), QStringLiteral("Error: ") + error);
    QMessageBox::warning(this, windowTitle(), error);
    return false;
  }
  accept();
  return true;
}

QColor TfrmBrowserSettings::ColorOf(TColor value) {
  // Red is the low byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
  return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

TColor TfrmBrowserSettings::ValueOf(const QColor& color) {
  // The reverse of ColorOf, with alpha dropped: red 0x56, green 0x34 and blue 0x12 pack back to
  // 0x123456.
  return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}
