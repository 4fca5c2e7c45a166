/*
 * Builds the XML export wizard on top of the shared export wizard. It adds the image-text frame
 * under the image page, a page for the output file with its check, and the run. Dialogs go through
 * the replaceable fAsk and fChooseFile, and every edit writes straight into the XML model. At run
 * time the image page lets go of its list before the model's Run, which reports progress through
 * Progress and asks questions through fAsk.
 */
#include "export/ui/frm_export_wizard_xml.h"

#include "export/ui/frame_image_text.h"
#include "export/ui/frm_export_wizard_images.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kIntroduction = QStringLiteral(
    "The XML export wizard describes 1 or more albums, or a user selection of images, in one XML file for other "
    "programs and web sites.\n\nThe images of each album are written into the album's local image directory.");

}  // namespace

TfrmExportWizardXml::TfrmExportWizardXml(TdmMain& main, TApplicationSettings& settings, QWidget* parent)
    : TfrmExportWizard(QStringLiteral("ExportXmlWizard"), QStringLiteral("XML export wizard"), kIntroduction, main,
                       settings, parent) {
  setWindowTitle(QStringLiteral("Export to XML"));
  fAsk = [this](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    // The box is parented to the wizard and titled with its window title, and exec blocks until
    // the user answers.
    QMessageBox box(icon, windowTitle(), text, buttons, this);
    return QMessageBox::StandardButton(box.exec());
  };
  // In save mode the default suffix turns "photos" into "photos.xml". Cancel yields an empty path,
  // which ChooseFile ignores.
  fChooseFile = [](QWidget* parent, const QString& current) {
    QFileDialog dialog(parent, QStringLiteral("XML-file"), current, kFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };

  // The image text under the pictures of the image page.
  fImageText = new TFrameImageText(settings, QStringLiteral("Image text"));
  fImageText->SetText(XmlModel().ImageText());
  fImageText->SetUseText(XmlModel().UseImageText());
  ImagePage()->layout()->addWidget(fImageText);
  // The frame's check box and line edit are found by their object names, and each change goes into
  // the model at once, so the run reads the current values.
  connect(fImageText->findChild<QCheckBox*>(QStringLiteral("UseText")), &QCheckBox::toggled, this,
          [this](bool on) { XmlModel().SetUseImageText(on); });
  connect(fImageText->findChild<QLineEdit*>(QStringLiteral("Text")), &QLineEdit::textChanged, this,
          [this](const QString& text) { XmlModel().SetImageText(text); });

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("XmlFilePage"));
  fFile = new QLineEdit;
  fFile->setObjectName(QStringLiteral("XmlFile"));
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("ChooseXmlFile"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, &TfrmExportWizardXml::ChooseFile);
  connect(fFile, &QLineEdit::textChanged, this, [this](const QString& text) { XmlModel().SetXmlFile(text); });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("XML-file")));
  row->addWidget(fFile, 1);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addStretch();
  AddWizardPage(TXmlWizardPage::XmlFile, page);
  AddCheck(QStringLiteral("XmlFile"), fFile, [this] { return XmlModel().XmlFileCheck(); });

  SetRun([this] { RunExport(); });
  resize(760, 600);
}

TfrmExportWizardXml::~TfrmExportWizardXml() = default;

void TfrmExportWizardXml::ChooseFile() {
  const QString file = fChooseFile(this, fFile->text());
  // Native separators: on Windows "C:/out/a.xml" is shown as "C:\out\a.xml".
  if (!file.isEmpty()) fFile->setText(QDir::toNativeSeparators(file));
}

void TfrmExportWizardXml::RunExport() {
  // The run takes the albums the list shows.
  ImagePage()->Release();
  // Set by the question callback, so the check after the run can tell the user's own stop from a
  // failure.
  bool stopped = false;
  const bool written = XmlModel().Run(
      [this](const TAlbumXmlExport& run) {
        const TExportWizardProgress p = TExportWizardXmlModel::ProgressOf(run);
        return Progress(p.OverallPercent, p.ItemPercent, p.Line1, p.Line2, p.Message);
      },
      [this, &stopped](const QString& message, bool moreFollow) {
        // With more to follow the user gets Yes or No. Otherwise only Ok is offered, which is not
        // Yes, so goOn is false and stopped is true.
        const bool goOn = fAsk(QMessageBox::Critical, message,
                               moreFollow ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok) == QMessageBox::Yes;
        stopped = !goOn;
        return goOn;
      });
  // The user's own "No" needs no explanation; anything else that wrote no file does.
  if (!written && !stopped && !XmlModel().Export().Error().isEmpty())
    AddLog(QStringLiteral("Error: ") + XmlModel().Export().Error());
}
