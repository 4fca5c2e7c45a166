#pragma once
// Moving nodes within the series tree: a batch onto a series (or onto a batch, meaning that batch's
// series), a series onto a category (or onto a series, meaning its category). Which drops are taken and
// what they change in the archive; the tree window only asks and rebuilds.
//
//   TSeriesTreeDrop::TNode batch{2, 20, 10}, series{1, 11, 2};
//   if (TSeriesTreeDrop::Accepts(batch, series)) TSeriesTreeDrop::Apply(catalogue, batch, series);

class TCatalogue;

class TSeriesTreeDrop {
 public:
  // The series tree's levels.
  static constexpr int kCategoryLevel = 0, kSeriesLevel = 1, kBatchLevel = 2;

  // A node as the rules see it: its level, its entity id and the id of the node above it (-1 at the top).
  struct TNode {
    int Level = -1;
    int Id = -1;
    int ParentId = -1;
  };

  // The node the dragged one would be filed under: the target itself one level above, or the target's
  // own parent at the same level; -1 for any other target.
  static int NewParentId(const TNode& dragged, const TNode& target);
  // Taken when the dragged node is not at the top level, the target lies one level above it or at the
  // same level, and the move changes something: the new parent is not the present one (so a node
  // dropped on itself, its sibling or its own parent is refused), and the new parent is a real one.
  static bool Accepts(const TNode& dragged, const TNode& target);
  // Carries out an accepted drop in one transaction: a batch takes its photos that carried the old
  // series along to the new series, then is stored with the new series; a series is stored with the
  // new category. False (nothing changed) for a refused drop or when an entity could not be stored.
  // Raises EDatabaseError when a statement fails (rolled back).
  static bool Apply(TCatalogue& catalogue, const TNode& dragged, const TNode& target);
};
