#pragma once
// One part of a web layout (the thumbnails or the photo pages) on a page of the web layout dialog:
// the pictures' size, quality and named image format, the texts shown with them, the look (style
// sheet, background, colours, border) and the template the pages are poured into.
//
// "Select image format" and "Save image format" open their windows without waiting for them, so the
// dialog stays a plain widget tree that a caller (or a test) can answer: FormatChooser() and
// NamePrompt() are the open windows.

#include "store/application_settings.h"
#include "store/web_layout.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QInputDialog;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QSpinBox;
class TfrmFormatChooser;

class TframeWebExport : public QWidget {
  Q_OBJECT
 public:
  static inline const QString NoFormatText = QStringLiteral("[no format selected]");
  static inline const QString NoRegionText = QStringLiteral("[None]");

  // The colour dialog on current; an invalid colour when cancelled.
  using TChooseColor = std::function<QColor(QWidget* parent, const QColor& current, const QString& title)>;

  // Named formats are read from and saved to settings.
  explicit TframeWebExport(TApplicationSettings& settings, QWidget* parent = nullptr);

  void ShowValues(const TWebLayoutDetailsValues& values);
  TWebLayoutDetailsValues Values() const;

  // "Select image format": opens the format chooser; its OK fills size and quality and names the format.
  void SelectImageFormat();
  // "Save image format": asks for a name, then StoreImageFormat.
  void SaveImageFormat();
  // Adds size and quality under name to the format list and saves the settings; the part then uses
  // that format. A name the list has in any letter case is refused with a message. True when stored.
  bool StoreImageFormat(const QString& name);
  // The values of format, and its name.
  void ApplyFormat(const TFormatObject& format);

  // The open windows of the two commands and the last refusal message; nullptr when none is open.
  TfrmFormatChooser* FormatChooser() const;
  QInputDialog* NamePrompt() const;
  QMessageBox* Message() const;

  void SetChooseColor(TChooseColor choose) { fChooseColor = std::move(choose); }

 private:
  struct TColorEdit {
    TColor TWebLayoutDetailsValues::*Member;
    const char* Name;
    const char* Caption;
    QPushButton* Button = nullptr;
    TColor Value = clBlack;
  };
  QWidget* CreateImageGroup();
  QWidget* CreateTextGroup();
  QWidget* CreateLookGroup();
  QWidget* CreateTemplateGroup();
  QPushButton* NewColorButton(TColorEdit& edit);
  void ShowColor(TColorEdit& edit);
  void ChooseColor(TColorEdit& edit);
  void ShowFormatName();
  // A value typed by hand no longer comes from the named format.
  void ImageValueEdited();
  void ShowMessage(const QString& text);
  void UpdateEnabled();

  TApplicationSettings& fSettings;
  TChooseColor fChooseColor;
  QString fFormatName;
  bool fShowing = false;
  std::vector<TColorEdit> fColors;

  QSpinBox* fSize = nullptr;
  QSpinBox* fCompression = nullptr;
  QLabel* fFormatLabel = nullptr;
  QCheckBox* fLocation = nullptr;
  QCheckBox* fRemarks = nullptr;
  QCheckBox* fPhotoNo = nullptr;
  QLineEdit* fStyleSheet = nullptr;
  QLineEdit* fBGImage = nullptr;
  QGroupBox* fColorGroup = nullptr;
  QCheckBox* fBorder = nullptr;
  QSpinBox* fBorderSize = nullptr;
  QCheckBox* fUseTemplate = nullptr;
  QLineEdit* fTemplateFile = nullptr;
  QComboBox* fTemplateContent = nullptr;
  QComboBox* fTemplateTitle = nullptr;
  QComboBox* fTemplateDate = nullptr;
  QPointer<TfrmFormatChooser> fChooser;
  QPointer<QInputDialog> fNamePrompt;
  QPointer<QMessageBox> fMessage;
};
