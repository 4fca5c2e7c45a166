/*
 * Fills the selection panel with the archive's location names and turns each panel action into a
 * call on the location list, which it reaches through the catalogue's photo module. A drop assigns
 * a location to photos, typed text adds a name, an in-place rename goes to the list together with
 * a question callback, and the Delete key removes the selected name. The constructor installs a
 * default question callback that shows a message box offering exactly the answers the list asks
 * for; SetQuestion can replace it. A successful rename tells every other window to refresh, while
 * a deletion only refreshes this panel.
 */
#include "catalogue/ui/frm_locations.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_foto.h"
#include "catalogue/selection_mime.h"
#include "common/log.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>

namespace {

const QString kWhere = QStringLiteral("TfrmLocations");

// Maps each answer onto a message box button, so the question callback can offer the buttons and
// map the clicked one back to an answer. The final return is reached only for a value outside the
// five listed cases.
QMessageBox::StandardButton ButtonOf(TLocations::TAnswer answer) {
  switch (answer) {
    case TLocations::TAnswer::Yes:
      return QMessageBox::Yes;
    case TLocations::TAnswer::No:
      return QMessageBox::No;
    case TLocations::TAnswer::Cancel:
      return QMessageBox::Cancel;
    case TLocations::TAnswer::NoToAll:
      return QMessageBox::NoToAll;
    case TLocations::TAnswer::YesToAll:
      return QMessageBox::YesToAll;
  }
  return QMessageBox::Cancel;
}

}  // namespace

TfrmLocations::TfrmLocations(QWidget* parent, TCatalogue& catalogue)
    : TfrmSelectionPanel(parent, catalogue, QStringLiteral("Locations"), QStringLiteral("location"), true, true) {
  // ORs together the buttons for the offered answers, then searches the same list for the clicked
  // button. A result that matches none of the offered answers is answered as Cancel.
  fQuestion = [this](const QString& question, const QList<TLocations::TAnswer>& buttons) {
    QMessageBox::StandardButtons shown;
    for (const TLocations::TAnswer answer : buttons) shown |= ButtonOf(answer);
    const auto chosen = QMessageBox::question(this, Caption(), question, shown);
    for (const TLocations::TAnswer answer : buttons)
      if (ButtonOf(answer) == chosen) return answer;
    return TLocations::TAnswer::Cancel;
  };
}

TLocations& TfrmLocations::Locations() const {
  return Catalogue().Foto().Locations();
}

QList<TfrmSelectionPanel::TEntry> TfrmLocations::ReadEntries() {
  QList<TEntry> entries;
  // Each name serves as both the shown text and the key, so a location is identified by its text
  // alone.
  for (const QString& name : Locations().Names()) entries.append({name, name});
  return entries;
}

TAssignResult TfrmLocations::Apply(const TEntry& entry, const std::vector<int>& photoIds) {
  return TPhotoAssign::Location(Catalogue(), entry.Text, photoIds);
}

QString TfrmLocations::AddEntry(const QString& text) {
  return Locations().Add(text);
}

bool TfrmLocations::Rename(const TEntry& entry, const QString& text) {
  // Another location of that name would make two of one.
  const int existing = Locations().IndexOf(text);
  // The rename is refused only when the name belongs to a different entry; finding the entry's own
  // index lets the rename through.
  if (existing >= 0 && existing != Locations().IndexOf(entry.Text)) {
    Log(kWhere + QStringLiteral(".Rename"), QStringLiteral("refused: %1 exists already").arg(text));
    return false;
  }
  if (!Locations().Rename(entry.Text, text, fQuestion)) return false;
  // Series and photos may have followed.
  emit DataChanged(QString());
  return true;
}

bool TfrmLocations::RemoveSelected() {
  const QString name = SelectedEntry();
  if (name.isEmpty()) return false;
  // A failing delete is logged and reported as false. The panel is then not refreshed and still
  // shows the name.
  try {
    Locations().Delete(name);
  } catch (const std::exception& e) {
    Log(kWhere + QStringLiteral(".Delete"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return false;
  }
  Refresh();
  return true;
}

bool TfrmLocations::HandleKey(QKeyEvent* event) {
  // Delete is consumed even when nothing is selected or the removal fails, so the tree never
  // handles that key itself.
  if (event->key() == Qt::Key_Delete) {
    RemoveSelected();
    return true;
  }
  return false;
}

QMimeData* TfrmLocations::EntriesMimeData(const QList<TEntry>& entries) const {
  // A photo has one location: the first selected one goes.
  auto* data = new QMimeData;
  // The base class calls this only with at least one entry, so first() always has an element to
  // return.
  data->setData(TSelectionMime::Location, entries.first().Text.toUtf8());
  return data;
}
