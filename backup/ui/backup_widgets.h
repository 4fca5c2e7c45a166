#pragma once
// The small widgets the backup wizards build their pages from, each named so tests can find it, and
// the lists of sets, files and candidates they show.

#include "common/vx_files.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QLabel;
class QPushButton;

#include <functional>
#include <initializer_list>

namespace backup_ui {

QCheckBox* NewCheckBox(const QString& name, const QString& caption, bool checked = false);
QRadioButton* NewRadio(const QString& name, const QString& caption);
QGroupBox* NewGroup(const QString& name, const QString& caption);
// The widgets side by side, the rest of the row empty unless stretch is false.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch = true);

// A list of rows with the captions as its header; numbers (every column but the first) right aligned.
QTreeWidget* NewList(const QString& name, const QStringList& captions);
// Appends a row of texts; answers it.
QTreeWidgetItem* AddRow(QTreeWidget* list, const QStringList& texts);
// The rows selected, in list order.
QList<int> SelectedRows(const QTreeWidget* list);

// A page of a list of files: "Filename" and the size, below it the file count, the total size and
// "Delete file from list".
struct TFilePage {
  QWidget* Page = nullptr;
  QTreeWidget* List = nullptr;
  QLabel* Count = nullptr;
  QLabel* Size = nullptr;
  QPushButton* Delete = nullptr;
};
TFilePage NewFilePage(const QString& name, const QStringList& captions);

// A message box: icon, text and buttons; answers the button pressed.
using TAsk = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text,
                                                       QMessageBox::StandardButtons buttons)>;
// The wizards' own: a message box on window, under its title.
TAsk MessageBoxOn(QWidget* window);

// The folder itself or its nearest existing parent: where the free space of a folder that is still to
// be made is read.
QString ExistingFolder(const QString& path);
// Whether a volume is a CD/DVD: its file system or its device says so.
bool IsDiscVolume(const vx_files::TVolume& volume);

}  // namespace backup_ui
