/*
 * Picks, from the given windows, those whose kind shows the changed entity class. The sender is
 * always skipped.
 */
#include "app/refresh_router.h"

namespace {

bool Reloads(const TRefreshTarget& window, const QString& changedClass) {
  // An empty class name means any kind of change, so each browse window and the Series tree
  // reload.
  const bool any = changedClass.isEmpty();
  switch (window.Kind) {
    case TRefreshKind::Browse:
      // The match ignores letter case, so "tfoto" matches "TFoto".
      return any || window.ShownClasses.contains(changedClass, Qt::CaseInsensitive);
    case TRefreshKind::SeriesTree:
      // The Series tree holds categories, series and batches only.
      return any ||
             QStringList{QStringLiteral("TCategorie"), QStringLiteral("TReportage"), QStringLiteral("TFilm")}.contains(
                 changedClass, Qt::CaseInsensitive);
    case TRefreshKind::AlbumsTree:
    case TRefreshKind::BatchesTree:
    case TRefreshKind::SelectionPanel:
    case TRefreshKind::MyArchive:
      return true;
    case TRefreshKind::Other:
      return false;
  }
  return false;
}

}  // namespace

std::vector<const void*> RefreshTargets(const std::vector<TRefreshTarget>& windows, const QString& changedClass,
                                        const void* sender) {
  std::vector<const void*> result;
  for (const TRefreshTarget& window : windows)
    if (window.Window != sender && Reloads(window, changedClass)) result.push_back(window.Window);
  return result;
}
