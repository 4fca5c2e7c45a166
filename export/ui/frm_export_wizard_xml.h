#pragma once
// The XML export wizard ("Export to XML"): albums of a category, one album or photos dropped from a
// thumbnail viewer (TfrmExportWizard's pages), the image text drawn on their pictures, and the XML
// file that describes them. The run writes each album's pictures into its local folder and the
// document into the file; an album without a local folder asks whether to go on. Shown without
// being modal, as the export wizard is.
//
// The run works on this thread, the archive session's, and lets the window paint between pictures.

#include "export/ui/frm_export_wizard.h"
#include "store/application_settings.h"

#include <QMessageBox>

#include <functional>

class QLineEdit;
class QToolButton;
class TFrameImageText;

class TfrmExportWizardXml : public TfrmExportWizard {
  Q_OBJECT
 public:
  static inline const QString kFileFilter = QStringLiteral("XML file (*.xml)");

  // A message box: icon, text and buttons; answers the button pressed.
  using TAsk = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text,
                                                         QMessageBox::StandardButtons buttons)>;
  // The save-file dialog; the chosen path, empty when cancelled.
  using TChooseFile = std::function<QString(QWidget* parent, const QString& current)>;

  explicit TfrmExportWizardXml(TdmMain& main, TApplicationSettings& settings = AppSettings(),
                               QWidget* parent = nullptr);
  ~TfrmExportWizardXml() override;

  // Replaceable (tests).
  void SetAsk(TAsk ask) { fAsk = std::move(ask); }
  void SetFileChooser(TChooseFile choose) { fChooseFile = std::move(choose); }

  // "...": the save-file dialog for the XML file.
  void ChooseFile();

  TFrameImageText* ImageText() const { return fImageText; }
  QLineEdit* XmlFileEdit() const { return fFile; }

 private:
  void RunExport();

  TAsk fAsk;
  TChooseFile fChooseFile;
  TFrameImageText* fImageText = nullptr;
  QLineEdit* fFile = nullptr;
};
