#pragma once
// "Select a format": the user's named image formats, sorted by name, with their size, quality and
// whether they keep the full size. The caller opens it (modal or not) and reads Chosen() on accept.

#include "store/export_settings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QTreeWidget;

class TfrmFormatChooser : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFormatChooser(const TFormatList& formats, QWidget* parent = nullptr);

  // Opens the chooser without waiting for it, the format named current marked; OK hands the chosen
  // format to chosen. The window deletes itself once closed.
  static TfrmFormatChooser* Open(QWidget* parent, const TFormatList& formats, const QString& current,
                                 std::function<void(const TFormatObject&)> chosen);

  // Marks the format of that name (letter case ignored); false when the list has none.
  bool SelectFormat(const QString& name);
  // The marked format; nothing when no row is marked.
  std::optional<TFormatObject> Chosen() const;

  QTreeWidget* List() const { return fList; }

 private:
  void UpdateOk();

  std::vector<TFormatObject> fFormats;  // in the order of the rows
  QTreeWidget* fList = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
