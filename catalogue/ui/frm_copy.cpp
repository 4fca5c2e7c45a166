/*
 * Edits a copy's description, disk label and file, with a preview of the picture scaled to fit 256
 * pixels square and redrawn on every edit of the file path. While the trimmed path is blank, the
 * error mark is set, OK is disabled and the preview is empty. OK writes only the fields that
 * differ into the copy and then accepts. The picture chooser is a replaceable function; the
 * default is a file dialog that opens in the current file's folder.
 */
#include "catalogue/ui/frm_copy.h"

#include "catalogue/copy.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "store/ui/error_mark.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPreviewSize = 256;
}  // namespace

TfrmCopy::TfrmCopy(QWidget* parent, TCopy& copy, bool isNew) : QDialog(parent), fCopy(copy) {
  setWindowTitle(isNew ? QStringLiteral("New copy") : QStringLiteral("Modify copy"));
  fDescription = new QLineEdit(copy.Description(), this);
  fDiskLabel = new QLineEdit(copy.DiskLabel(), this);
  fFile = new QLineEdit(copy.FileName(), this);
  fFileMark = new TErrorMark(this);
  auto* select = new QPushButton(QStringLiteral("Select copy picture"), this);
  fPreview = new QLabel(this);
  fPreview->setAlignment(Qt::AlignCenter);
  fPreview->setMinimumSize(kPreviewSize, kPreviewSize);
  fPreview->setWordWrap(true);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fFile, 1);
  fileRow->addWidget(select);
  fileRow->addWidget(fFileMark);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Description"), fDescription);
  form->addRow(QStringLiteral("Disk label"), fDiskLabel);
  form->addRow(QStringLiteral("File"), fileRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  fOk = buttons->button(QDialogButtonBox::Ok);
  disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The box's accepted signal goes to Ok rather than straight to accept, so the blank-file check
  // runs and the fields are written before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(select, &QPushButton::clicked, this, [this] { SelectPicture(); });
  connect(fFile, &QLineEdit::textChanged, this, [this] { FileChanged(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(fPreview, 1);
  layout->addWidget(buttons);

  fChoose = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select copy picture"), start);
  };
  // Runs once so the mark, the OK button and the preview match the starting file name before the
  // dialog is shown.
  FileChanged();
}

void TfrmCopy::SelectPicture() {
  const QString current = fFile->text().trimmed();
  // The chooser starts in the current file's folder, or with no start folder when the field is
  // blank; without a chooser, or when it returns nothing, the field is left as it is.
  const QString chosen = fChoose ? fChoose(current.isEmpty() ? QString() : QFileInfo(current).path()) : QString();
  if (chosen.isEmpty()) return;
  fFile->setText(chosen);
  // The medium the file is on now is the one it will be looked for on.
  fDiskLabel->setText(vx_files::VolumeLabel(chosen));
}

void TfrmCopy::FileChanged() {
  const QString file = fFile->text().trimmed();
  fFileMark->SetError(file.isEmpty() ? QStringLiteral("File") : QString());
  fOk->setEnabled(!file.isEmpty());
  if (file.isEmpty()) {
    fPreview->clear();
    return;
  }
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // Reading at a scaled size decodes only a preview: a 4000x3000 picture is read as 256x192. When
  // the size cannot be read, the picture is read at full size.
  if (size.isValid()) reader.setScaledSize(size.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  // An unreadable file puts the reason into the preview as text and logs it, but OK stays enabled
  // because the path is not blank.
  if (image.isNull()) {
    const QString message = QStringLiteral("Image [%1] cannot be displayed").arg(file);
    fPreview->setText(message);
    Log(QStringLiteral("TfrmCopy.Preview"), message);
    return;
  }
  fPreview->setPixmap(QPixmap::fromImage(image));
}

bool TfrmCopy::Ok() {
  const QString file = fFile->text().trimmed();
  if (file.isEmpty()) return false;
  // Each setter is called only when its field differs, so an unchanged dialog sets nothing. The
  // file name is stored trimmed; the description and disk label are stored as typed.
  if (fCopy.Description() != fDescription->text()) fCopy.SetDescription(fDescription->text());
  if (fCopy.DiskLabel() != fDiskLabel->text()) fCopy.SetDiskLabel(fDiskLabel->text());
  if (fCopy.FileName() != file) fCopy.SetFileName(file);
  accept();
  return true;
}
