/*
 * Builds the About dialog at a fixed size from two parts. The upper part holds the picture, name,
 * version, a notice link and OK, all placed at fixed positions. The lower part is a group box of
 * format links stacked by a layout. The constructor builds both parts, centres the dialog on the
 * primary screen and then calls FormCreate, which replaces the placeholder version text. Each link
 * is a styled label with a WebLink attached, owned by that label. Enter and Escape on OK pass
 * through the dialog's event filter.
 */
#include "look/widgets/form8.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "look/version_line.h"
#include "look/widgets/about_picture.h"
#include "look/widgets/web_link.h"
#include "platform/app_paths.h"
#include "platform/version_digits.h"
#include "update/update_config.h"

namespace rindle::look {

TForm8* Form8 = nullptr;

namespace {

// Underline and a blue WindowText only make the label look like a link; clicks are handled by the
// WebLink attached to it afterwards.
QLabel* linkLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1a, 0x5f, 0xb4));
    label->setPalette(palette);
    return label;
}

// The lower part: where the formats the program reads are described.
struct LowerLink {
    const char* caption;
    const char* url;
    const char* description;
};
// Each entry becomes an underlined caption that opens its url, with an indented description under
// it.
constexpr LowerLink kLowerLinks[] = {
    {"RSS 2.0 at the RSS Advisory Board", "https://www.rssboard.org/rss-2-0",
     "The RSS format as the RSS Advisory Board publishes it."},
    {"The Atom Syndication Format (RFC 4287)", "https://www.rfc-editor.org/rfc/rfc4287",
     "The Atom feed format, an IETF standard."},
    {"RDF Site Summary 1.0", "https://web.resource.org/rss/1.0/",
     "The RDF-based family of RSS feeds."},
    {"W3C Feed Validation Service", "https://validator.w3.org/feed/",
     "Checks whether a feed is well formed before you subscribe to it."},
};

}  // namespace

TForm8::TForm8(QWidget* parent, std::filesystem::path executable, std::filesystem::path appDir)
    : QDialog(parent),
      executable_(executable.empty() ? std::filesystem::path("/proc/self/exe")
                                     : std::move(executable)),
      appDir_(appDir.empty() ? platform::executableDirectory() : std::move(appDir)) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(769, 553);
    buildUpperPart();
    buildLowerPart();
    // Moves the window so its centre meets the centre of the available screen area; with no
    // primary screen, the window system chooses the place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Runs last because it writes into sLabel2, which buildUpperPart creates.
    FormCreate();
}

void TForm8::buildUpperPart() {
    auto* upper = new QWidget(this);
    // Children of this 737x300 area get fixed geometries, not a layout.
    upper->setGeometry(16, 16, 737, 300);

    Image1 = new QLabel(upper);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 240, 240);
    // The pixmap is drawn at the label's own 240x240, so scaling changes nothing at this size.
    Image1->setScaledContents(true);
    Image1->setPixmap(aboutPicture(QSize(240, 240)));

    sLabel1 = new QLabel(QStringLiteral("Rindle"), upper);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    QFont big = sLabel1->font();
    // Bold, at 2.6 times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 2.6);
    big.setBold(true);
    sLabel1->setFont(big);
    sLabel1->setGeometry(272, 8, 440, 64);

    sLabel2 = new QLabel(QStringLiteral("Version 1.0"), upper);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    sLabel2->setGeometry(276, 76, 440, 24);

    sLabelFX1 = new QLabel(
        QStringLiteral("A reader for RSS and Atom feeds: a catalogue of subscriptions in a tree "
                       "of directories, each feed kept and shown as a readable page."),
        upper);
    sLabelFX1->setObjectName(QStringLiteral("sLabelFX1"));
    sLabelFX1->setWordWrap(true);
    sLabelFX1->setGeometry(276, 116, 440, 48);

    const std::string host = update::readUpdateHost(appDir_);
    const QString home = host.empty() ? QString() : QStringLiteral("http://%1/").arg(host.c_str());
    sWebLabel1 = linkLabel(home, upper);
    sWebLabel1->setObjectName(QStringLiteral("sWebLabel1"));
    sWebLabel1->setGeometry(276, 168, 440, 24);
    // The WebLink is made even for an empty URL; it then shows the arrow cursor and ignores
    // clicks.
    noticeLink_ = new WebLink(sWebLabel1, QUrl(home));
    // Without an update host there is no web address to show.
    sWebLabel1->setVisible(!home.isEmpty());

    sWebLabel2 = linkLabel(QStringLiteral("Updates"), upper);
    sWebLabel2->setObjectName(QStringLiteral("sWebLabel2"));
    sWebLabel2->setGeometry(276, 204, 200, 24);
    updatesLink_ =
        new WebLink(sWebLabel2, QUrl(QString::fromStdString(update::productPageUrl(host))));
    // The Updates label stays visible without a host and only gains this tooltip.
    if (host.empty()) sWebLabel2->setToolTip(QStringLiteral("No update host is configured."));

    sBitBtn1 = new QPushButton(QStringLiteral("OK"), upper);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setDefault(true);
    sBitBtn1->setGeometry(632, 256, 96, 32);
    connect(sBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Key presses on the button reach eventFilter below before the button sees them.
    sBitBtn1->installEventFilter(this);
}

void TForm8::buildLowerPart() {
    sGroupBox2 = new QGroupBox(QStringLiteral("About feeds"), this);
    sGroupBox2->setObjectName(QStringLiteral("sGroupBox2"));
    sGroupBox2->setGeometry(16, 328, 737, 209);
    auto* layout = new QVBoxLayout(sGroupBox2);
    // For each entry the layout stacks the caption, then its description; the final stretch keeps
    // them at the top.
    for (const auto& link : kLowerLinks) {
        auto* caption = linkLabel(QString::fromUtf8(link.caption), sGroupBox2);
        // The WebLink is owned by its caption label as QObject parent, so no pointer to it is
        // kept.
        new WebLink(caption, QUrl(QString::fromUtf8(link.url)));
        auto* description = new QLabel(QString::fromUtf8(link.description), sGroupBox2);
        description->setIndent(16);
        layout->addWidget(caption);
        layout->addWidget(description);
    }
    layout->addStretch();
}

void TForm8::FormCreate() {
    // platform::VersionDigits reads the digits from executable_, and versionLine shows the first,
    // second and fourth of them.
    sLabel2->setText(QString::fromStdString(versionLine(platform::VersionDigits(executable_))));
}

// sBitBtn1KeyDown: Enter or Escape on the OK button closes the box.
bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the OK button are handled here; every other event goes to the default
    // handling.
    if (watched == sBitBtn1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            // Returning true consumes the key, so the button never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace rindle::look
