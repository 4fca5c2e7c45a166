#pragma once
// The two tree browsers' definitions and their building: one ordered query whose rows are read level by
// level into nodes (years and batches; categories, series and batches). Model-neutral: the tree window
// turns the nodes into items.
//
//   TTreeData tree = TTreeData::Definition(TTreeKind::Series);
//   std::vector<TTreeDataNode> nodes = tree.Build(db);
//   int again = TTreeData::Reselect(nodes, remembered);

#include <QString>

#include <vector>

class TFbDatabase;

enum class TTreeKind { Batches, Series };

// One level of a tree: where its key and text come from and what a node of it stands for.
struct TTreeLevel {
  int Icon = -1;
  QString KeyColumn;
  QString DisplayColumn;
  QString ClassName;    // "TYear", "TFilm", "TReportage", "TCategorie"
  QString ItemCaption;  // the selection item a browser opened from the node uses
};

// One node as built: level, key, text, and the node above it (-1 at the top).
struct TTreeDataNode {
  int Level = 0;
  QString Key;
  QString Text;
  int Parent = -1;  // index into the built nodes
  std::vector<int> Children;
};

// Which node to pick again after a rebuild: the selected node's level and key and those of its parent.
struct TTreeSelection {
  int Level = -1;
  QString Key;
  int ParentLevel = -1;
  QString ParentKey;

  static TTreeSelection Of(const std::vector<TTreeDataNode>& nodes, int index);
};

class TTreeData {
 public:
  // The series tree's stand-ins for a missing category or series.
  static inline const QString kNoCategory = QStringLiteral("(No category)");
  static inline const QString kNoSeries = QStringLiteral("(No series)");

  static TTreeData Definition(TTreeKind kind);

  TTreeKind Kind() const { return fKind; }
  QString Caption() const { return fCaption; }
  QString Query() const { return fQuery; }
  const std::vector<TTreeLevel>& Levels() const { return fLevels; }

  // Runs the query and reads every row into nodes, parents before their children. Raises
  // EDatabaseError when the query fails.
  std::vector<TTreeDataNode> Build(TFbDatabase& db) const;
  // The node with the remembered key at the remembered level, else the remembered parent; -1 when
  // neither is there any more.
  static int Reselect(const std::vector<TTreeDataNode>& nodes, const TTreeSelection& selection);
  static int Find(const std::vector<TTreeDataNode>& nodes, int level, const QString& key);

 private:
  TTreeKind fKind = TTreeKind::Batches;
  QString fCaption;
  QString fQuery;
  std::vector<TTreeLevel> fLevels;
};
