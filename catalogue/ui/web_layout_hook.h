#pragma once
// The web layout dialog belongs to the export windows, above this folder: the album and album
// category dialogs reach it through this hook, which the program sets once at start. Without it
// they offer no layout command.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct TWebLayoutHook {
  // The dialog on layoutText, with the category whose layouts it may copy (-1: none); the edited
  // layout on OK, nothing on Cancel.
  using TEdit = std::function<std::optional<QString>(QWidget* parent, const QString& layoutText, int categoryId)>;
  static inline TEdit EditWebLayout;

  // The editor a dialog's SetEditLayout takes, on parent; empty while no hook is set.
  static std::function<bool(QString& layout, int categoryId)> EditorFor(QWidget* parent) {
    if (!EditWebLayout) return {};
    return [parent](QString& layout, int categoryId) {
      const std::optional<QString> edited = EditWebLayout ? EditWebLayout(parent, layout, categoryId) : std::nullopt;
      if (edited) layout = *edited;
      return edited.has_value();
    };
  }
};
