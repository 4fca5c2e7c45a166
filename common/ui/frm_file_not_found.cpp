/*
 * Lets the user locate a missing archived file, either by picking an offered disc or removable
 * volume, under whose root the stored folder and name are rebuilt, or by browsing to it. Both
 * routes end in Accept, which closes the dialog only when the file exists and then records the
 * path and its volume label. Install hooks the dialog into a file locator, so each failed lookup
 * opens it modally and yields the chosen path, or nothing on cancel.
 */
#include "common/ui/frm_file_not_found.h"

#include "common/file_locator.h"
#include "common/log.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Archived files come back on the media they were archived from: discs and removable volumes.
bool Offerable(const vx_files::TVolume& volume) {
  const int type = vx_files::DriveTypeFor(volume.fileSystemType, volume.root, volume.device, false);
  return type == vx_files::DriveCdRom || type == vx_files::DriveRemovable;
}

}  // namespace

TfrmFileNotFound::TfrmFileNotFound(QWidget* parent, const QString& path, const QString& diskLabel, TVolumes volumes)
    : QDialog(parent), fPath(path) {
  setWindowTitle(QStringLiteral("File not found"));
  // A volume source given by the caller replaces the mounted volumes; either way only discs and
  // removable ones are kept.
  for (const vx_files::TVolume& volume : volumes ? volumes() : vx_files::MountedVolumes())
    if (Offerable(volume)) fVolumes.append(volume);

  auto* text = new QLabel(QStringLiteral("File %1 was not found!").arg(QDir::toNativeSeparators(path)), this);
  text->setWordWrap(true);
  auto* label = new QLabel(QStringLiteral("Disk label: %1").arg(diskLabel), this);
  fDrives = new QComboBox(this);
  QStringList roots;
  for (const vx_files::TVolume& volume : fVolumes) roots << volume.root;
  // The root the stored path starts with, among the offered roots; it is used only to preselect
  // the matching entry.
  const QString pathRoot = vx_files::SplitStoredPath(path, roots).root;
  for (const vx_files::TVolume& volume : fVolumes) {
    // Each entry's data is its root, which Ok reads back; the label is shown beside the root only
    // when the volume has one.
    fDrives->addItem(volume.label.isEmpty() ? volume.root : QStringLiteral("%1 [%2]").arg(volume.root, volume.label),
                     volume.root);
  }
  // The volume the path names, when it is one of them.
  fDrives->setCurrentIndex(qMax(0, fDrives->findData(pathRoot)));
  fStatus = new QLabel(this);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* browse = buttons->addButton(QStringLiteral("Browse"), QDialogButtonBox::ActionRole);
  // OK must not close the dialog by itself: Ok closes it only after Accept found the file,
  // otherwise the dialog stays with a message.
  disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(label);
  layout->addWidget(fDrives);
  layout->addWidget(fStatus);
  layout->addWidget(buttons);

  fBrowse = [this](const QString& title, const QString& folder) {
    return QFileDialog::getOpenFileName(this, title, folder);
  };
  QApplication::beep();
}

QStringList TfrmFileNotFound::Offered() const {
  QStringList roots;
  for (const vx_files::TVolume& volume : fVolumes) roots << volume.root;
  return roots;
}

QString TfrmFileNotFound::PathOnVolume(const QString& path, const QString& root, const QStringList& roots) {
  const vx_files::TStoredPath stored = vx_files::SplitStoredPath(path, roots);
  // Example: root /media/disc2, with folder docs and name a.txt from the split, gives
  // /media/disc2/docs/a.txt; cleanPath removes the doubled separator when the folder is empty.
  return QDir::cleanPath(root + QLatin1Char('/') + stored.folder + QLatin1Char('/') + stored.name);
}

bool TfrmFileNotFound::Accept(const QString& candidate) {
  if (candidate.isEmpty() || !vx_files::FileExists(candidate)) {
    fStatus->setText(QStringLiteral("File not found"));
    return false;
  }
  fChosen = candidate;
  fChosenLabel = vx_files::VolumeLabel(candidate);
  accept();
  return true;
}

bool TfrmFileNotFound::Ok() {
  const QString root = fDrives->currentData().toString();
  // With no offered volume the combo box is empty and has no data to go by.
  if (root.isEmpty()) {
    fStatus->setText(QStringLiteral("File not found"));
    return false;
  }
  return Accept(PathOnVolume(fPath, root, Offered()));
}

bool TfrmFileNotFound::Browse() {
  const QString folder = QFileInfo(QDir::fromNativeSeparators(fPath)).path();
  // The stored path's folder is the start of the browse when it exists, else the file dialog picks
  // its own start.
  const QString chosen =
      fBrowse ? fBrowse(QStringLiteral("Find: ") + fPath, QFileInfo::exists(folder) ? folder : QString()) : QString();
  if (chosen.isEmpty()) return false;
  return Accept(chosen);
}

void TfrmFileNotFound::Install(TFileLocator& locator, QWidget* parent) {
  // QPointer becomes null if the parent window is destroyed before the locator asks, so the dialog
  // then opens without a parent.
  QPointer<QWidget> owner(parent);
  locator.SetNotFound([owner](const QString& path, const QString& diskLabel) -> std::optional<QString> {
    Log(QStringLiteral("TfrmFileNotFound"), QStringLiteral("ask for ") + path);
    TfrmFileNotFound dialog(owner.data(), path, diskLabel);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenPath();
  });
}
