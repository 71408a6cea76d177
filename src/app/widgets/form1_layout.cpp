// Building the main window's components and binding their events to the handlers.
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/widgets/dropdown_button.h"
#include "app/widgets/form1.h"
#include "app/widgets/image_list.h"
#include "tree/widgets/catalogue_tree.h"
#include "tree/widgets/feed_view.h"

namespace rindle::app {
namespace {

QToolButton* toolButton(const QString& caption, const QString& accessible, const QIcon& icon,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAccessibleName(accessible);
    b->setFixedHeight(30);
    return b;
}

QFrame* noticePanel(int height, const QString& accessible, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(height);
    panel->setAccessibleName(accessible);
    panel->hide();
    return panel;
}

QLabel* label(const QString& text, const QString& accessible, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(accessible);
    return l;
}

QToolButton* smallCloseButton(const QString& accessible, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    if (icon.isNull()) b->setText(QStringLiteral("x"));
    b->setAutoRaise(true);
    b->setFixedSize(18, 18);
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    return b;
}

QAction* item(QMenu* menu, const QString& caption, const QString& objectName) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    return a;
}

QAction* separator(QMenu* menu, const QString& objectName) {
    QAction* a = menu->addSeparator();
    a->setObjectName(objectName);
    return a;
}

}  // namespace

void TForm1::buildMenus() {
    // Captions with '&' give each item a mnemonic inside its menu; the texts shown are the
    // captions without it.
    PopupMenu1 = new QMenu(QStringLiteral("Tools"), this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setAccessibleName(QStringLiteral("Tools menu"));
    AddRssAtomBlog1 = item(PopupMenu1, QStringLiteral("&Add Rss/Atom"), "AddRssAtomBlog1");
    Refresh1 = item(PopupMenu1, QStringLiteral("&Refresh"), "Refresh1");
    N3 = separator(PopupMenu1, "N3");
    CreateGroup1 = item(PopupMenu1, QStringLiteral("Create &Group"), "CreateGroup1");
    AddXMLfile1 = item(PopupMenu1, QStringLiteral("Add &XML file"), "AddXMLfile1");
    N7 = separator(PopupMenu1, "N7");
    InterceptionRssFeeds1 =
        item(PopupMenu1, QStringLiteral("&Interception Rss Feeds"), "InterceptionRssFeeds1");
    InterceptionRssFeeds1->setCheckable(true);
    Skins1 = item(PopupMenu1, QStringLiteral("&Skins"), "Skins1");

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->setAccessibleName(QStringLiteral("Catalogue menu"));
    AddRss1 = item(PopupMenu2, QStringLiteral("&Add Rss/Atom"), "AddRss1");
    N2 = separator(PopupMenu2, "N2");
    CreateGroup2 = item(PopupMenu2, QStringLiteral("Create &Directory"), "CreateGroup2");
    CreateSubdirectory1 =
        item(PopupMenu2, QStringLiteral("Create &Subdirectory"), "CreateSubdirectory1");
    Delete1 = item(PopupMenu2, QStringLiteral("De&lete"), "Delete1");
    Refreshallfeeds1 = item(PopupMenu2, QStringLiteral("&Refresh feed"), "Refreshallfeeds1");
    N4 = separator(PopupMenu2, "N4");
    Properties1 = item(PopupMenu2, QStringLiteral("&Properties"), "Properties1");

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->setAccessibleName(QStringLiteral("Tray menu"));
    About2 = item(PopupMenu3, QStringLiteral("&About"), "About2");
    N5 = separator(PopupMenu3, "N5");
    Exit1 = item(PopupMenu3, QStringLiteral("E&xit"), "Exit1");

    PopupMenu4 = new QMenu(QStringLiteral("Help"), this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    PopupMenu4->setAccessibleName(QStringLiteral("Help menu"));
    About1 = item(PopupMenu4, QStringLiteral("&About"), "About1");

    AddRssAtomBlog1->setIcon(ImageList1->named("add"));
    AddRss1->setIcon(ImageList1->named("add"));
    Refresh1->setIcon(ImageList1->named("refresh"));
    Refreshallfeeds1->setIcon(ImageList1->named("refresh"));
    CreateGroup1->setIcon(ImageList1->named("folder-new"));
    CreateGroup2->setIcon(ImageList1->named("folder-new"));
    CreateSubdirectory1->setIcon(ImageList1->named("folder-new"));
    AddXMLfile1->setIcon(ImageList1->named("file-xml"));
    Delete1->setIcon(ImageList1->named("close"));
    About1->setIcon(ImageList1->named("help"));
    About2->setIcon(ImageList1->named("help"));
    Delete1->setShortcut(QKeySequence(Qt::Key_Delete));
    Delete1->setShortcutVisibleInContextMenu(true);
    Delete1->setShortcutContext(Qt::WidgetShortcut);  // shown only; the tree's key handler acts
}

void TForm1::buildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("Rindle"));
    resize(836, 570);

    // Toolbar.
    sToolBar1 = new QToolBar(QStringLiteral("Toolbar"), this);
    sToolBar1->setObjectName(QStringLiteral("sToolBar1"));
    sToolBar1->setAccessibleName(QStringLiteral("Toolbar"));
    sToolBar1->setMovable(false);
    sToolBar1->setFloatable(false);
    sToolBar1->setFixedHeight(33);
    sToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, sToolBar1);

    sSpeedButton2 = new DropDownButton(QStringLiteral("&Tools"), PopupMenu1, true, sToolBar1);
    sSpeedButton2->setIcon(ImageList1->named("tools"));
    sSpeedButton2->setAccessibleName(QStringLiteral("Tools"));
    sSpeedButton2->setFixedHeight(30);
    sBitBtn1 = toolButton(QStringLiteral("&Add Rss/Atom"), QStringLiteral("Add Rss/Atom"),
                          ImageList1->named("add"), sToolBar1);
    sBitBtn2 = toolButton(QStringLiteral("&Create Directory"), QStringLiteral("Create Directory"),
                          ImageList1->named("folder-new"), sToolBar1);
    RzToolButton2 =
        toolButton(QStringLiteral("Add &XML file (local)"), QStringLiteral("Add XML file (local)"),
                   ImageList1->named("file-xml"), sToolBar1);
    RzToolButton5 = toolButton(QStringLiteral("&Refresh feeds"), QStringLiteral("Refresh feeds"),
                               ImageList1->named("refresh"), sToolBar1);
    sSpeedButton1 = new DropDownButton(QStringLiteral("&Help"), PopupMenu4, false, sToolBar1);
    sSpeedButton1->setIcon(ImageList1->named("help"));
    sSpeedButton1->setAccessibleName(QStringLiteral("Help"));
    sSpeedButton1->setFixedHeight(30);
    for (QWidget* w : std::initializer_list<QWidget*>{sSpeedButton2, sBitBtn1, sBitBtn2,
                                                      RzToolButton2, RzToolButton5, sSpeedButton1})
        sToolBar1->addWidget(w);
    sSpeedButton2->setObjectName(QStringLiteral("sSpeedButton2"));
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    RzToolButton2->setObjectName(QStringLiteral("RzToolButton2"));
    RzToolButton5->setObjectName(QStringLiteral("RzToolButton5"));
    sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
    // The button the toolbar shows when the window is too narrow for all its buttons.
    if (auto* more = sToolBar1->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More toolbar buttons"));

    // Two resizable columns.
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(2);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);

    RzSizePanel1 = new QWidget(Splitter);
    RzSizePanel1->setObjectName(QStringLiteral("RzSizePanel1"));
    RzSizePanel1->setAccessibleName(QStringLiteral("Catalogue column"));
    auto* left = new QVBoxLayout(RzSizePanel1);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    TreeView1 = new tree::CatalogueTree(RzSizePanel1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Catalogue"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int index : {ImageList::Directory, ImageList::FeedSelected, ImageList::Feed})
        TreeView1->setImageIcon(index, ImageList1->icon(index));
    left->addWidget(TreeView1, 1);

    // Loading progress.
    sPanel3 = noticePanel(58, QStringLiteral("Loading progress"), RzSizePanel1);
    sPanel3->setObjectName(QStringLiteral("sPanel3"));
    {
        auto* v = new QVBoxLayout(sPanel3);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(2);
        sLabelFX2 = label(QStringLiteral("Loading"), QStringLiteral("Loading"), sPanel3);
        QFont bold = sLabelFX2->font();
        bold.setBold(true);
        sLabelFX2->setFont(bold);
        sGauge1 = new QProgressBar(sPanel3);
        sGauge1->setAccessibleName(QStringLiteral("Loading gauge"));
        sGauge1->setRange(0, 100);
        sGauge1->setTextVisible(false);
        sGauge1->setFixedHeight(6);
        auto* row = new QHBoxLayout;
        sLabelFX5 = label(QStringLiteral("please wait"), QStringLiteral("please wait"), sPanel3);
        sSpeedButton3 = new QPushButton(QStringLiteral("&stop"), sPanel3);
        sSpeedButton3->setAccessibleName(QStringLiteral("Stop loading"));
        sSpeedButton3->setIcon(ImageList1->named("stop"));
        row->addWidget(sLabelFX5, 1);
        row->addWidget(sSpeedButton3);
        v->addWidget(sLabelFX2);
        v->addWidget(sGauge1);
        v->addLayout(row);
    }
    // Refresh progress.
    sPanel4 = noticePanel(65, QStringLiteral("Refresh progress"), RzSizePanel1);
    sPanel4->setObjectName(QStringLiteral("sPanel4"));
    {
        auto* v = new QVBoxLayout(sPanel4);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(2);
        auto* top = new QHBoxLayout;
        sLabelFX3 = label(QStringLiteral("Refreshing:"), QStringLiteral("Refreshing"), sPanel4);
        sLabelFX3->setTextFormat(Qt::PlainText);
        sBitBtn6 = smallCloseButton(QStringLiteral("Close refresh panel"),
                                    ImageList1->named("close"), sPanel4);
        top->addWidget(sLabelFX3, 1);
        top->addWidget(sBitBtn6);
        sGauge2 = new QProgressBar(sPanel4);
        sGauge2->setAccessibleName(QStringLiteral("Refresh gauge"));
        sGauge2->setRange(0, 100);
        sGauge2->setFormat(QStringLiteral("%p%"));
        sGauge2->setFixedHeight(14);
        auto* row = new QHBoxLayout;
        sLabelFX4 = label(QStringLiteral("please wait"), QStringLiteral("Refresh status"), sPanel4);
        sLabelFX4->setTextFormat(Qt::PlainText);
        sSpeedButton4 = new QPushButton(QStringLiteral("s&top"), sPanel4);
        sSpeedButton4->setAccessibleName(QStringLiteral("Stop refreshing"));
        sSpeedButton4->setIcon(ImageList1->named("stop"));
        row->addWidget(sLabelFX4, 1);
        row->addWidget(sSpeedButton4);
        v->addLayout(top);
        v->addWidget(sGauge2);
        v->addLayout(row);
    }
    // Update notice.
    sPanel1 = noticePanel(65, QStringLiteral("Update notice"), RzSizePanel1);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    {
        auto* v = new QVBoxLayout(sPanel1);
        v->setContentsMargins(6, 3, 6, 3);
        auto* top = new QHBoxLayout;
        sLabelFX1 = label(QStringLiteral("Program new version"),
                          QStringLiteral("Program new version"), sPanel1);
        sBitBtn3 = smallCloseButton(QStringLiteral("Close update notice"),
                                    ImageList1->named("close"), sPanel1);
        top->addWidget(sLabelFX1, 1);
        top->addWidget(sBitBtn3);
        // The link's address and its opening come with the update checker.
        sWebLabel1 = label(QStringLiteral("download new version"),
                           QStringLiteral("download new version"), sPanel1);
        QFont link = sWebLabel1->font();
        link.setUnderline(true);
        sWebLabel1->setFont(link);
        sWebLabel1->setAlignment(Qt::AlignCenter);
        sWebLabel1->setCursor(Qt::PointingHandCursor);
        v->addLayout(top);
        v->addWidget(sWebLabel1);
    }
    // Stacked from top to bottom in this order when several are visible.
    left->addWidget(sPanel3);
    left->addWidget(sPanel4);
    left->addWidget(sPanel1);
    sLabelFX2->setObjectName(QStringLiteral("sLabelFX2"));
    sGauge1->setObjectName(QStringLiteral("sGauge1"));
    sLabelFX5->setObjectName(QStringLiteral("sLabelFX5"));
    sSpeedButton3->setObjectName(QStringLiteral("sSpeedButton3"));
    sLabelFX3->setObjectName(QStringLiteral("sLabelFX3"));
    sBitBtn6->setObjectName(QStringLiteral("sBitBtn6"));
    sGauge2->setObjectName(QStringLiteral("sGauge2"));
    sLabelFX4->setObjectName(QStringLiteral("sLabelFX4"));
    sSpeedButton4->setObjectName(QStringLiteral("sSpeedButton4"));
    sLabelFX1->setObjectName(QStringLiteral("sLabelFX1"));
    sBitBtn3->setObjectName(QStringLiteral("sBitBtn3"));
    sWebLabel1->setObjectName(QStringLiteral("sWebLabel1"));

    // Browser column.
    RzSizePanel2 = new QWidget(Splitter);
    RzSizePanel2->setObjectName(QStringLiteral("RzSizePanel2"));
    RzSizePanel2->setAccessibleName(QStringLiteral("Reading column"));
    auto* right = new QVBoxLayout(RzSizePanel2);
    right->setContentsMargins(1, 0, 0, 0);  // the right column's 1-pixel size bar
    RzPanel1 = new QWidget(RzSizePanel2);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setAccessibleName(QStringLiteral("Browser container"));
    RzPanel1->setAutoFillBackground(true);
    QPalette white = RzPanel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    RzPanel1->setPalette(white);
    right->addWidget(RzPanel1);
    auto* inner = new QVBoxLayout(RzPanel1);
    inner->setContentsMargins(0, 0, 0, 0);
    CppWebBrowser1 = new tree::FeedView(RzPanel1, appDir_ / "Feeds");
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    CppWebBrowser1->deferEngineStart();  // started once the first tree load is in
    CppWebBrowser1->setAccessibleName(QStringLiteral("Feed page"));
    inner->addWidget(CppWebBrowser1);

    // Bulk entry panel, drawn over the browser at 16,16 (outside the layout).
    sPanel2 = new QFrame(RzPanel1);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setAccessibleName(QStringLiteral("Bulk entry"));
    sPanel2->setFrameShape(QFrame::StyledPanel);
    sPanel2->setAutoFillBackground(true);
    sPanel2->setGeometry(16, 16, 457, 353);
    {
        Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), sPanel2);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setAccessibleName(QStringLiteral("Names and addresses"));
        Memo1->setGeometry(8, 8, 441, 297);
        Memo1->setTabChangesFocus(true);
        sBitBtn4 = new QPushButton(QStringLiteral("OK"), sPanel2);
        sBitBtn4->setObjectName(QStringLiteral("sBitBtn4"));
        sBitBtn4->setAccessibleName(QStringLiteral("OK"));
        sBitBtn4->setGeometry(288, 315, 75, 27);
        sBitBtn5 = new QPushButton(QStringLiteral("Close"), sPanel2);
        sBitBtn5->setObjectName(QStringLiteral("sBitBtn5"));
        sBitBtn5->setAccessibleName(QStringLiteral("Close"));
        sBitBtn5->setGeometry(372, 315, 75, 27);
    }
    sPanel2->hide();

    Splitter->addWidget(RzSizePanel1);
    Splitter->addWidget(RzSizePanel2);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({293, 836 - 293});

    // Tab order: toolbar left to right, the tree, the panels' buttons, the browser.
    setTabOrder(sSpeedButton2, sBitBtn1);
    setTabOrder(sBitBtn1, sBitBtn2);
    setTabOrder(sBitBtn2, RzToolButton2);
    setTabOrder(RzToolButton2, RzToolButton5);
    setTabOrder(RzToolButton5, sSpeedButton1);
    setTabOrder(sSpeedButton1, TreeView1);
    setTabOrder(TreeView1, sSpeedButton3);
    setTabOrder(sSpeedButton3, sBitBtn6);
    setTabOrder(sBitBtn6, sSpeedButton4);
    setTabOrder(sSpeedButton4, sBitBtn3);
    setTabOrder(sBitBtn3, Memo1);
    setTabOrder(Memo1, sBitBtn4);
    setTabOrder(sBitBtn4, sBitBtn5);
    setTabOrder(sBitBtn5, CppWebBrowser1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->start();  // runs from creation; the tree loader and the add-feed starter switch it
}

void TForm1::buildTray() {
    RzTrayIcon1 = new QSystemTrayIcon(ImageList1->icon(ImageList::Tray), this);
    RzTrayIcon1->setObjectName(QStringLiteral("RzTrayIcon1"));
    RzTrayIcon1->setContextMenu(PopupMenu3);  // opened on the right button's release
    connect(RzTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::DoubleClick) return;
                showNormal();
                raise();
                activateWindow();
            });
    RzTrayIcon1->show();
}

void TForm1::wireHandlers() {
    connect(sBitBtn1, &QToolButton::clicked, this, &TForm1::sBitBtn1Click);
    connect(sBitBtn2, &QToolButton::clicked, this, &TForm1::sBitBtn2Click);
    connect(RzToolButton2, &QToolButton::clicked, this, &TForm1::RzGroup1Items3Click);
    connect(RzToolButton5, &QToolButton::clicked, this, &TForm1::RzToolButton5Click);

    connect(AddRssAtomBlog1, &QAction::triggered, this, &TForm1::sBitBtn1Click);
    connect(Refresh1, &QAction::triggered, this, &TForm1::RzToolButton5Click);
    connect(CreateGroup1, &QAction::triggered, this, &TForm1::sBitBtn2Click);
    connect(AddXMLfile1, &QAction::triggered, this, &TForm1::RzGroup1Items3Click);
    connect(InterceptionRssFeeds1, &QAction::triggered, this, &TForm1::InterceptionRssFeeds1Click);
    connect(Skins1, &QAction::triggered, this, &TForm1::Skins1Click);
    connect(AddRss1, &QAction::triggered, this, &TForm1::sBitBtn1Click);
    connect(CreateGroup2, &QAction::triggered, this, &TForm1::sBitBtn2Click);
    connect(CreateSubdirectory1, &QAction::triggered, this, &TForm1::CreateSubdirectory1Click);
    connect(Delete1, &QAction::triggered, this, &TForm1::Delete1Click);
    connect(Refreshallfeeds1, &QAction::triggered, this, &TForm1::Refreshallfeeds1Click);
    connect(Properties1, &QAction::triggered, this, &TForm1::Properties1Click);
    connect(About2, &QAction::triggered, this, &TForm1::About2Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About2Click);

    connect(sSpeedButton3, &QPushButton::clicked, this, &TForm1::sSpeedButton3Click);
    connect(sSpeedButton4, &QPushButton::clicked, this, &TForm1::sSpeedButton4Click);
    connect(sBitBtn6, &QToolButton::clicked, this, &TForm1::sBitBtn6Click);
    connect(sBitBtn3, &QToolButton::clicked, this, &TForm1::sBitBtn3Click);
    connect(sBitBtn4, &QPushButton::clicked, this, &TForm1::sBitBtn4Click);
    connect(sBitBtn5, &QPushButton::clicked, this, &TForm1::sBitBtn5Click);

    connect(TreeView1, &tree::CatalogueTree::leftClicked, this, &TForm1::TreeView1Click);
    connect(TreeView1, &tree::CatalogueTree::mousePressed, this, &TForm1::TreeView1MouseDown);
    connect(TreeView1, &tree::CatalogueTree::keyPressed, this, &TForm1::TreeView1KeyDown);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2->popup(TreeView1->viewport()->mapToGlobal(at));
    });

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // The small close buttons are the window's cancel buttons.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TForm1::pressVisibleCancelButton);
}

}  // namespace rindle::app
