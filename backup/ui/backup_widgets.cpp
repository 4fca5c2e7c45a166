/*
 * Factories for the backup wizards' widgets. Each one sets an object name and returns a widget
 * without a parent, which the layout it is added to takes over. NewList and AddRow keep every
 * column after the first right aligned, and NewFilePage assembles a list with its count, size and
 * delete button. The functions at the end build message boxes and answer folder and volume
 * questions.
 */
#include "backup/ui/backup_widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace backup_ui {

QCheckBox* NewCheckBox(const QString& name, const QString& caption, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

QRadioButton* NewRadio(const QString& name, const QString& caption) {
  auto* radio = new QRadioButton(caption);
  radio->setObjectName(name);
  return radio;
}

QGroupBox* NewGroup(const QString& name, const QString& caption) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(name);
  return group;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch) {
  auto* row = new QHBoxLayout;
  // No margins, so a row nests in a form or grid without extra space.
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) row->addWidget(widget);
  if (stretch) row->addStretch();
  return row;
}

QTreeWidget* NewList(const QString& name, const QStringList& captions) {
  auto* list = new QTreeWidget;
  list->setObjectName(name);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAlternatingRowColors(true);
  list->setHeaderLabels(captions);
  // Header cells are aligned here and row cells in AddRow; a row added without AddRow stays left
  // aligned.
  for (int column = 1; column < captions.size(); ++column)
    list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  list->header()->setStretchLastSection(false);
  // The first column takes the spare width and the others fit their contents, which is why
  // stretching the last section is turned off.
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < captions.size(); ++column)
    list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  return list;
}

QTreeWidgetItem* AddRow(QTreeWidget* list, const QStringList& texts) {
  auto* item = new QTreeWidgetItem(list, texts);
  for (int column = 1; column < texts.size(); ++column)
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QList<int> SelectedRows(const QTreeWidget* list) {
  QList<int> rows;
  // Ascending order, so a caller removing rows can work from the end without shifting the indices
  // still to be removed.
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    if (list->topLevelItem(row)->isSelected()) rows << row;
  return rows;
}

TFilePage NewFilePage(const QString& name, const QStringList& captions) {
  TFilePage page;
  page.Page = new QWidget;
  page.Page->setObjectName(name);
  page.List = NewList(QStringLiteral("FileList"), captions);
  page.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  page.Count = new QLabel;
  page.Count->setObjectName(QStringLiteral("FileCount"));
  page.Size = new QLabel;
  page.Size->setObjectName(QStringLiteral("TotalSize"));
  page.Delete = new QPushButton(QStringLiteral("Delete file from list"));
  page.Delete->setObjectName(QStringLiteral("DeleteFile"));
  auto* layout = new QVBoxLayout(page.Page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page.List, 1);
  layout->addLayout(Row({page.Count, page.Size, page.Delete}));
  return page;
}

TAsk MessageBoxOn(QWidget* window) {
  // The lambda keeps the window pointer, so the window must outlive the function it returns.
  return [window](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, window->windowTitle(), text, buttons, window);
    return QMessageBox::StandardButton(box.exec());
  };
}

QString ExistingFolder(const QString& path) {
  if (path.trimmed().isEmpty()) return {};
  QFileInfo folder(QDir(path).absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder.setFile(folder.absolutePath());
  return folder.absoluteFilePath();
}

bool IsDiscVolume(const vx_files::TVolume& volume) {
  // Devices named /dev/sr are the optical drives on Linux.
  return volume.fileSystemType == "iso9660" || volume.fileSystemType == "udf" || volume.device.startsWith("/dev/sr");
}

}  // namespace backup_ui
