#pragma once
// The "Watermark settings" dialog: the logo and the text that exports draw into pictures, each with
// its place on the 3 by 3 grid, margins and opacity. A sample picture shows both watermarks as an
// export draws them, redrawn at each change.
//
//   TFrmWatermarkSettings::Execute(this, AppSettings());  // OK stores the values and saves the settings
//
//   TFrmWatermarkSettings dialog(values, this);           // or on values of one's own
//   if (dialog.exec() == QDialog::Accepted) values = dialog.Values();

#include "imaging/watermark.h"
#include "store/application_settings.h"
#include "store/watermark_settings.h"

#include <QDialog>
#include <QFont>
#include <QImage>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

class TFrmWatermarkSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmWatermarkSettings(const TWatermarkValues& values, QWidget* parent = nullptr);

  // The values as the dialog shows them.
  TWatermarkValues Values() const;

  // Runs the dialog on the watermark settings of settings. OK stores the values and saves the
  // settings; when saving fails the user is told and the dialog stays. True when OK was chosen.
  static bool Execute(QWidget* parent, TApplicationSettings& settings = AppSettings());

  // The fields an export fills into the watermark text.
  static const QStringList& Placeholders();
  // Inserts text into the watermark text at its cursor, in place of a selection.
  void InsertIntoText(const QString& text);
  // The watermark text's context menu: the line edit's own entries, then one per placeholder that
  // inserts it. The caller owns the menu.
  QMenu* CreateTextMenu();

  // The sample picture with the watermarks as the dialog shows it.
  const QImage& Sample() const { return fSample; }

  void accept() override;

 private:
  struct TPlacementEdits {
    QButtonGroup* Alignment = nullptr;  // button ids 0..8
    QSpinBox* HorizontalMargin = nullptr;
    QSpinBox* VerticalMargin = nullptr;
    QSpinBox* Opacity = nullptr;
  };
  QWidget* CreatePlacement(const QString& prefix, TPlacementEdits& edits);
  QWidget* CreateImageGroup();
  QWidget* CreateTextGroup();
  void ShowValues(const TWatermarkValues& values);
  void ShowFont();
  void ShowColor();
  void BrowseImage();
  void ChooseFont();
  void ChooseColor();
  void Redraw();

  TWatermarkValues fInitial;  // keeps what the dialog does not edit, such as style ordinals it does not know
  QFont fFont;
  TColor fColor = clWhite;
  TWatermarkController fController;
  QImage fSample;
  bool fShowing = true;  // building or filling the widgets: one redraw at the end rather than one per widget
  std::function<bool(const TWatermarkValues&)> fStore;

  QCheckBox* fUseImage = nullptr;
  QLineEdit* fImageFile = nullptr;
  TPlacementEdits fImagePlacement;
  QSpinBox* fImageSize = nullptr;
  QLabel* fImagePreview = nullptr;
  QCheckBox* fUseText = nullptr;
  QLineEdit* fText = nullptr;
  TPlacementEdits fTextPlacement;
  QPushButton* fFontButton = nullptr;
  QPushButton* fColorButton = nullptr;
  QLabel* fSampleView = nullptr;
};
