#pragma once
// ImageList1: the pictures of the tree, the toolbar, the menus and the tray, loaded from
// Images/ of the application directory. The image indices the catalogue uses are mapped onto
// our pictures here and nowhere else.
#include <QIcon>
#include <QString>
#include <filesystem>

namespace rindle::app {

class ImageList {
public:
    // Indices the tree and the tray are addressed by.
    static constexpr int Directory = 0;      // DirImageIndex
    static constexpr int FeedSelected = 30;  // a feed node's selected image
    static constexpr int Feed = 31;          // a feed node's image
    static constexpr int Tray = 257;         // the tray icon

    explicit ImageList(const std::filesystem::path& imagesDir);

    // The picture of an image index; a null icon for an index without one.
    QIcon icon(int index) const;
    // Pictures of the toolbar and the small buttons, by name: "add", "folder-new", "file-xml",
    // "refresh", "tools", "help", "stop", "close".
    QIcon named(const QString& name) const;

private:
    std::filesystem::path dir_;
};

}  // namespace rindle::app
