/*
 * Provides the image quality panel: the quality names are listed with their id as key, and
 * dropping photos applies a quality through TPhotoAssign::Quality.
 */
#include "catalogue/ui/frm_kwaliteit.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_kwaliteit.h"
#include "catalogue/selection_mime.h"

#include <QMimeData>

TfrmKwaliteit::TfrmKwaliteit(QWidget* parent, TCatalogue& catalogue)
    : TfrmSelectionPanel(parent, catalogue, QStringLiteral("Image quality"), QStringLiteral("image quality"), false,
                         false) {}

QList<TfrmSelectionPanel::TEntry> TfrmKwaliteit::ReadEntries() {
  QList<TEntry> entries;
  for (const auto& [name, id] : Catalogue().Kwaliteit().Qualities()) entries.append({name, id});
  return entries;
}

TAssignResult TfrmKwaliteit::Apply(const TEntry& entry, const std::vector<int>& photoIds) {
  return TPhotoAssign::Quality(Catalogue(), entry.Key.toInt(), photoIds);
}

QMimeData* TfrmKwaliteit::EntriesMimeData(const QList<TEntry>& entries) const {
  auto* data = new QMimeData;
  // Only the first entry's id goes into the drag data, as decimal text, so entries must not be
  // empty.
  data->setData(TSelectionMime::Quality, QByteArray::number(entries.first().Key.toInt()));
  return data;
}
