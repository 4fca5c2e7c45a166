/*
 * Defines the two tree browsers and builds their node lists from one ordered query. Definition
 * fills in the caption, the query and the levels from top to bottom. Build reads each row across
 * the levels, adds a node wherever a level's key changes, and links it to the latest node of the
 * level above through Parent and Children indices. TTreeSelection::Of remembers a node by level
 * and key, together with its parent's, so that Reselect can find it again in a rebuilt list
 * through Find.
 */
#include "browse/tree_data.h"

#include "store/fb_database.h"

TTreeSelection TTreeSelection::Of(const std::vector<TTreeDataNode>& nodes, int index) {
  TTreeSelection selection;
  if (index < 0 || index >= int(nodes.size())) return selection;
  selection.Level = nodes[index].Level;
  selection.Key = nodes[index].Key;
  // A top-level node has Parent -1, so ParentLevel stays -1 and Reselect only looks for the node
  // itself.
  if (const int parent = nodes[index].Parent; parent >= 0) {
    selection.ParentLevel = nodes[parent].Level;
    selection.ParentKey = nodes[parent].Key;
  }
  return selection;
}

TTreeData TTreeData::Definition(TTreeKind kind) {
  TTreeData tree;
  tree.fKind = kind;
  if (kind == TTreeKind::Batches) {
    tree.fCaption = QStringLiteral("Batches");
    // Every batch is listed, with or without a series.
    tree.fQuery = QStringLiteral(
        "SELECT     f.filmid, f.jaar, f.volgnr, f.reportageid, r.omschrijving FROM      film f LEFT JOIN reportage r "
        "ON f.reportageid = r.reportageid ORDER BY  f.jaar, f.volgnr");
    // Level 0 is the top. Build looks up the key and display columns by these names, so they must
    // match the query's column names.
    tree.fLevels = {
        {62, QStringLiteral("jaar"), QStringLiteral("jaar"), QStringLiteral("TYear"), QStringLiteral("year")},
        {13, QStringLiteral("filmid"), QStringLiteral("volgnr"), QStringLiteral("TFilm"), QStringLiteral("year/batch")},
    };
  } else {
    tree.fCaption = QStringLiteral("Series");
    // Series without a category and batches without a series are listed too, under the nodes "(No
    // category)" and "(No series)" (key 0, which names no row): nothing in the archive is out of reach.
    tree.fQuery = QStringLiteral(
        "SELECT      f.filmid, f.jaar || ' / ' || f.volgnr as filmnaam, r.reportageid, r.omschrijving, "
        "c.categorieid, c.categorie FROM      categorie c left outer join reportage r on c.categorieid = "
        "r.categorie left outer join film f on f.reportageid = r.reportageid "
        "UNION ALL SELECT f.filmid, f.jaar || ' / ' || f.volgnr, r.reportageid, r.omschrijving, 0, '%1' "
        "FROM reportage r left outer join film f on f.reportageid = r.reportageid "
        "WHERE NOT EXISTS (SELECT 1 FROM categorie c WHERE c.categorieid = r.categorie) "
        "UNION ALL SELECT f.filmid, f.jaar || ' / ' || f.volgnr, 0, '%2', 0, '%1' FROM film f "
        "WHERE NOT EXISTS (SELECT 1 FROM reportage r WHERE r.reportageid = f.reportageid) "
        "ORDER BY  6, 4, 1")
                      .arg(kNoCategory, kNoSeries);
    // The union's columns take their names from the first select. ORDER BY 6, 4, 1 sorts on
    // category text, then series text, then batch id, which keeps the rows of one category and of
    // one series together, as Build needs.
    tree.fLevels = {
        {92, QStringLiteral("categorieid"), QStringLiteral("categorie"), QStringLiteral("TCategorie"),
         QStringLiteral("Category")},
        {12, QStringLiteral("reportageid"), QStringLiteral("omschrijving"), QStringLiteral("TReportage"),
         QStringLiteral("Series")},
        {13, QStringLiteral("filmid"), QStringLiteral("filmnaam"), QStringLiteral("TFilm"),
         QStringLiteral("year/batch")},
    };
  }
  return tree;
}

std::vector<TTreeDataNode> TTreeData::Build(TFbDatabase& db) const {
  std::vector<TTreeDataNode> nodes;
  TFbQuery q(db, fQuery);
  q.Open();
  std::vector<int> keyField, textField;
  for (const TTreeLevel& level : fLevels) {
    keyField.push_back(q.FieldIndex(level.KeyColumn));
    textField.push_back(q.FieldIndex(level.DisplayColumn));
  }
  const int levels = int(fLevels.size());
  // Per level: lastNode is the index of its latest node and lastKey that node's key; seen tells
  // whether lastKey counts under the present parent.
  std::vector<int> lastNode(levels, -1);
  std::vector<QString> lastKey(levels);
  std::vector<bool> seen(levels, false);
  while (q.Next()) {
    for (int level = 0; level < levels; ++level) {
      // A negative field index or a null key (a category without series, through the outer join)
      // ends the row, so its lower levels are not read.
      if (keyField[level] < 0 || q.IsNull(keyField[level])) break;
      const QString key = q.Value(keyField[level]).toString().trimmed();
      // Example: rows (cat 5, series 11, batch 20) and (cat 5, series 11, batch 21). The second
      // row skips levels 0 and 1 and adds only batch 21, under series 11.
      if ((level > 0 && key.isEmpty()) || (seen[level] && key == lastKey[level])) continue;
      // Without a node above it a lower level has nowhere to go.
      const int parent = level > 0 ? lastNode[level - 1] : -1;
      // After a reset below a new parent, lastNode stays -1 until that level gets a node.
      if (level > 0 && parent < 0) break;
      TTreeDataNode node;
      node.Level = level;
      node.Key = key;
      // Without a display column the key doubles as the text.
      node.Text = textField[level] >= 0 ? q.Value(textField[level]).toString() : key;
      node.Parent = parent;
      nodes.push_back(node);
      const int index = int(nodes.size()) - 1;
      // A node is pushed before any node below it in the same row, so a parent's index is always
      // lower than its children's.
      if (parent >= 0) nodes[parent].Children.push_back(index);
      lastNode[level] = index;
      lastKey[level] = key;
      seen[level] = true;
      // A new parent starts its children afresh: the same key under another parent is another node.
      for (int below = level + 1; below < levels; ++below) {
        // Example: key "7" at level 1 under one category and key "7" right after under the next
        // category become two nodes, not one.
        seen[below] = false;
        lastNode[below] = -1;
      }
    }
  }
  return nodes;
}

// Linear scan; the first match in build order wins, which is the only one when keys are unique per
// level.
int TTreeData::Find(const std::vector<TTreeDataNode>& nodes, int level, const QString& key) {
  for (int i = 0; i < int(nodes.size()); ++i)
    if (nodes[i].Level == level && nodes[i].Key == key) return i;
  return -1;
}

int TTreeData::Reselect(const std::vector<TTreeDataNode>& nodes, const TTreeSelection& selection) {
  if (selection.Level >= 0)
    if (const int index = Find(nodes, selection.Level, selection.Key); index >= 0) return index;
  // Example: a selected batch that was deleted falls back to its series, if that is still there.
  if (selection.ParentLevel >= 0) return Find(nodes, selection.ParentLevel, selection.ParentKey);
  return -1;
}
