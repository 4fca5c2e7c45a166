#pragma once
// The small widgets the export dialogs build their forms from, each named so tests can find it.

#include <QCheckBox>
#include <QSizePolicy>
#include <QSpinBox>
#include <QString>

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

}  // namespace export_ui
