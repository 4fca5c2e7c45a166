#pragma once
// The small widgets the export dialogs build their forms from, each named so tests can find it.

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSizePolicy>
#include <QSlider>
#include <QSpinBox>
#include <QString>
#include <QToolButton>

#include <algorithm>

namespace export_ui {

// Numbers need little room: the box keeps its size and what is left goes to the other widgets.
inline QSpinBox* NewSpinBox(const QString& name, int minimum, int maximum, const QString& suffix = {}) {
  auto* edit = new QSpinBox;
  edit->setObjectName(name);
  edit->setRange(minimum, maximum);
  edit->setSuffix(suffix);
  edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return edit;
}

inline QCheckBox* NewCheckBox(const QString& name, const QString& caption) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  return box;
}

// A line edit for a path, named name, with a "..." button (name + "Browse") that browses for an
// existing file (filter as the file dialog takes it) or, when folder, a folder.
inline QWidget* NewPathRow(QLineEdit*& edit, const QString& name, const QString& title, const QString& filter = {},
                           bool folder = false) {
  edit = new QLineEdit;
  edit->setObjectName(name);
  auto* browse = new QToolButton;
  browse->setObjectName(name + QStringLiteral("Browse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(title);
  QLineEdit* target = edit;
  QObject::connect(browse, &QToolButton::clicked, edit, [target, title, filter, folder] {
    const QString chosen =
        folder ? QFileDialog::getExistingDirectory(target->window(), title, target->text())
               : QFileDialog::getOpenFileName(target->window(), title, QFileInfo(target->text()).path(), filter);
    if (!chosen.isEmpty()) target->setText(chosen);
  });
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(browse);
  return row;
}

// A track bar with its value beside it, written by valueText ("%1 pixels"); the label keeps the width
// of the widest value so the bar does not move while it is dragged. The bar is named name, the label
// name + "Value".
struct TTrackBar {
  QSlider* Bar = nullptr;
  QLabel* Value = nullptr;
  QWidget* Row = nullptr;  // both, for a form row
};

inline TTrackBar NewTrackBar(const QString& name, int minimum, int maximum, const QString& valueText) {
  TTrackBar track;
  track.Bar = new QSlider(Qt::Horizontal);
  track.Bar->setObjectName(name);
  track.Bar->setRange(minimum, maximum);
  track.Bar->setMinimumWidth(160);
  track.Value = new QLabel(valueText.arg(minimum));
  track.Value->setObjectName(name + QStringLiteral("Value"));
  track.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QFontMetrics metrics(track.Value->font());
  track.Value->setMinimumWidth(
      std::max(metrics.horizontalAdvance(valueText.arg(maximum)), metrics.horizontalAdvance(valueText.arg(minimum))));
  QLabel* value = track.Value;
  QObject::connect(track.Bar, &QSlider::valueChanged, value,
                   [value, valueText](int v) { value->setText(valueText.arg(v)); });
  track.Row = new QWidget;
  auto* layout = new QHBoxLayout(track.Row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(track.Bar, 1);
  layout->addWidget(track.Value);
  return track;
}

}  // namespace export_ui
