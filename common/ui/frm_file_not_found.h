#pragma once
// The "File not found" dialog: asked by the file locator when an archived
// file is on no mounted volume. The user puts the medium in and picks its
// volume (the file is looked for there under its stored folder), or browses
// to the file.

#include "common/vx_files.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class TFileLocator;

class TfrmFileNotFound : public QDialog {
  Q_OBJECT
 public:
  using TVolumes = std::function<QList<vx_files::TVolume>()>;
  // (title, start folder) -> the chosen file, empty when cancelled.
  using TBrowse = std::function<QString(const QString& title, const QString& folder)>;

  // Empty volumes: the mounted ones.
  TfrmFileNotFound(QWidget* parent, const QString& path, const QString& diskLabel, TVolumes volumes = {});

  // Hooks the locator: from now on it asks through this dialog (modal, on the calling window).
  static void Install(TFileLocator& locator, QWidget* parent = nullptr);

  // The volumes offered: discs and removable media, as their root paths.
  QStringList Offered() const;
  QComboBox* Drives() const { return fDrives; }
  QLabel* Status() const { return fStatus; }

  // OK: the path on the chosen volume; closes when the file is there, else says so and stays.
  bool Ok();
  // Browse: a file dialog, then OK with the chosen file.
  bool Browse();
  void SetBrowse(TBrowse browse) { fBrowse = std::move(browse); }

  // The file the dialog closed with, and the label of its volume.
  QString ChosenPath() const { return fChosen; }
  QString ChosenLabel() const { return fChosenLabel; }

  // The stored path moved to another volume root: its folder under that root.
  static QString PathOnVolume(const QString& path, const QString& root, const QStringList& roots);

 private:
  bool Accept(const QString& candidate);

  QString fPath;
  QList<vx_files::TVolume> fVolumes;
  TBrowse fBrowse;
  QString fChosen;
  QString fChosenLabel;
  QComboBox* fDrives = nullptr;
  QLabel* fStatus = nullptr;
};
