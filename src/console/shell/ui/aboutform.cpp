/*
 * Builds a fixed-width About window with a painted logo, product texts, a notice and two links,
 * centred on the primary screen. The logo button and the home link both call openHomePage, and the
 * information picture and the about link call openAboutPage; those two hand their address to
 * m_openUrl, which opens it with QDesktopServices until setUrlOpener replaces it. Closing the
 * window by any path passes through closeEvent, which emits closed.
 */
#include "aboutform.h"

#include "console/base/productinfo.h"
#include "emblem.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QPixmap logoPixmap(int size)
{
    // A transparent square that the emblem fills; used at 64 for the window icon and at 96 for the
    // logo button.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    emblem::paint(painter, QRectF(0, 0, size, size));
    return pixmap;
}

QToolButton *pictureButton(const QPixmap &pixmap, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // Auto-raise hides the button frame until hovered, so the picture reads as an image; the icon
    // keeps the pixmap's own size.
    button->setAutoRaise(true);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *linkLabel(const QString &address, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address, text), parent);
    // openExternalLinks stays at its default false, so a click only emits linkActivated and the
    // caller's connection decides what opens.
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return label;
}

} // namespace

Taboutform::Taboutform(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("aboutform"));
    setWindowTitle(QStringLiteral("About Quorvane"));
    setWindowIcon(QIcon(logoPixmap(64)));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    QToolButton *logo = pictureButton(logoPixmap(96), QStringLiteral("logoimage"), this);
    logo->setToolTip(homePageAddress());
    connect(logo, &QToolButton::clicked, this, &Taboutform::openHomePage);
    top->addWidget(logo, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    auto *name =
        new QLabel(QStringLiteral("<b style=\"font-size:16pt\">%1</b>").arg(productName()), this);
    texts->addWidget(name);
    texts->addWidget(new QLabel(QStringLiteral("Version ") + productVersion(), this));
    auto *purpose = new QLabel(QStringLiteral("A console for the Snort intrusion detection "
                                              "system: configure, run and watch Snort."),
                               this);
    purpose->setWordWrap(true);
    texts->addWidget(purpose);
    QLabel *homeLink = linkLabel(homePageAddress(), homePageAddress(), this);
    homeLink->setObjectName(QStringLiteral("homelink"));
    // The address that linkActivated carries is dropped by this connection; openHomePage builds
    // the address itself.
    connect(homeLink, &QLabel::linkActivated, this, &Taboutform::openHomePage);
    texts->addWidget(homeLink);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto *notice = new QLabel(
        QStringLiteral("Snort is a registered trademark of its owner. This program is provided "
                       "as it is, without warranty of any kind. Use it at your own risk."),
        this);
    notice->setWordWrap(true);
    layout->addWidget(notice);

    auto *bottom = new QHBoxLayout;
    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    QToolButton *aboutPicture =
        pictureButton(info.pixmap(32, 32), QStringLiteral("aboutimage"), this);
    connect(aboutPicture, &QToolButton::clicked, this, &Taboutform::openAboutPage);
    bottom->addWidget(aboutPicture);
    QLabel *aboutLink = linkLabel(aboutPageAddress(), QStringLiteral("About the makers"), this);
    aboutLink->setObjectName(QStringLiteral("aboutlink"));
    connect(aboutLink, &QLabel::linkActivated, this, &Taboutform::openAboutPage);
    bottom->addWidget(aboutLink);
    bottom->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okbutton"));
    ok->setDefault(true);
    // OK closes through close(), so closeEvent and closed fire just as for the title-bar button.
    connect(ok, &QPushButton::clicked, this, &Taboutform::close);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    // Runs after every widget is added, so the height fits the wrapped texts at the fixed width of
    // 420.
    setFixedSize(420, sizeHint().height());
    // Without a primary screen the window keeps the position the platform gives it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Taboutform::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

void Taboutform::openHomePage()
{
    m_openUrl(QUrl(homePageAddress()));
}

void Taboutform::openAboutPage()
{
    m_openUrl(QUrl(aboutPageAddress()));
}

void Taboutform::closeEvent(QCloseEvent *event)
{
    // The base handler runs first, so closed is emitted after the event itself has been handled.
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace qv
