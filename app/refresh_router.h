#pragma once
// Which windows reload after a change notice. A window that changed catalogue objects names the
// entity class (or none); every window that shows such data reloads, except the sender.

#include <QString>
#include <QStringList>

#include <vector>

enum class TRefreshKind { Browse, AlbumsTree, SeriesTree, BatchesTree, SelectionPanel, MyArchive, Other };

struct TRefreshTarget {
  const void* Window = nullptr;
  TRefreshKind Kind = TRefreshKind::Other;
  QStringList ShownClasses;  // a browse window: the entity classes it lists ("TFoto", "TFilm", ...)
};

// The windows to reload, in the order given. With a class: the browse windows that show it, every
// tree (the Series tree only for categories, series and batches), every selection panel and the
// "My Archive" panel. Without a class: every browse window and tree, the panels too.
std::vector<const void*> RefreshTargets(const std::vector<TRefreshTarget>& windows, const QString& changedClass,
                                        const void* sender);
