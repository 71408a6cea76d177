/*
 * Maps an image index to a picture name and builds a QIcon from that name's 16, 24 and 32 pixel
 * PNG files in the icons folder under the directory given at construction.
 */
#include "app/widgets/image_list.h"

#include <QFile>

namespace rindle::app {

ImageList::ImageList(const std::filesystem::path& imagesDir) : dir_(imagesDir) {}

QIcon ImageList::icon(int index) const {
    switch (index) {
        case Directory:
            return named("folder");
        case FeedSelected:
            return named("feed-open");
        case Feed:
            return named("feed");
        case Tray:
            return named("rindle");
        default:
            return {};
    }
}

QIcon ImageList::named(const QString& name) const {
    QIcon icon;
    for (const char* size : {"16", "24", "32"}) {
        const QString file =
            QString::fromStdString((dir_ / "icons").string()) + "/" + name + "-" + size + ".png";
        // Sizes without a file are skipped; if none exist the icon stays null.
        if (QFile::exists(file)) icon.addFile(file);
    }
    return icon;
}

}  // namespace rindle::app
