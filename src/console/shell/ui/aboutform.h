#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

namespace qv {

// The About window: logo, product and notice texts, and links to our home and about pages.
class Taboutform : public QWidget
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit Taboutform(QWidget *parent = nullptr);

    // How addresses are opened; the default browser unless a test puts its own here.
    void setUrlOpener(UrlOpener opener);
    void openHomePage();
    void openAboutPage();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    UrlOpener m_openUrl;
};

} // namespace qv
