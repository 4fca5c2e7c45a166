#pragma once
// The "Browser settings" dialog: how the viewer draws its thumbnails (margin, drop shadow size and
// colour) and how long a selection must stay before the photo is shown large. OK writes the values
// into the settings and saves them.
//
//   TfrmBrowserSettings dialog(this, AppSettings());
//   if (dialog.exec() == QDialog::Accepted) viewer.LoadSettings();

#include "store/application_settings.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QPushButton;
class QSpinBox;

class TfrmBrowserSettings : public QDialog {
  Q_OBJECT
 public:
  TfrmBrowserSettings(QWidget* parent, TApplicationSettings& settings);

  QSpinBox* MarginEdit() const { return fMargin; }
  QSpinBox* ShadowSizeEdit() const { return fShadowSize; }
  QSpinBox* SelectIntervalEdit() const { return fInterval; }
  QPushButton* ShadowColorButton() const { return fColorButton; }
  QColor ShadowColor() const { return fColor; }
  void SetShadowColor(const QColor& color);
  // The colour button chooses through here; the default is a colour dialog. An invalid colour cancels.
  void SetChooseColor(std::function<QColor(const QColor& current)> choose) { fChoose = std::move(choose); }
  void ChooseShadowColor();

  // Writes the values into the settings and saves them; false (the dialog stays) when saving failed.
  bool Ok();

  // The settings keep colours in the order 0x00BBGGRR.
  static QColor ColorOf(TColor value);
  static TColor ValueOf(const QColor& color);

 private:
  TApplicationSettings& fSettings;
  QSpinBox* fMargin = nullptr;
  QSpinBox* fShadowSize = nullptr;
  QSpinBox* fInterval = nullptr;
  QPushButton* fColorButton = nullptr;
  QColor fColor;
  std::function<QColor(const QColor&)> fChoose;
};
