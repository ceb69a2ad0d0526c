#include "ui/main_window.h"

#include <QMenu>
#include <QWidget>

namespace qrv {

MainWindow::MainWindow(Application& app)
    : main_(app.main),
      binder_([this](const std::function<void()>& handler) { Run(handler); }),
      stats_(app.stats, [this](const std::function<void()>& handler) { Run(handler); }) {
    binder_.Build(main_.AllControls());
    binder_.BindActivePage(
        main_.pc, [this] { return main_.ActivePage(); }, [this](int index) { main_.SetActivePage(index); });
    ConnectClicks();
    ConnectKeys();
    ConnectMenus();
    binder_.OnClose(main_.f_main, [this] { main_.FormClose(); });
}

QWidget* MainWindow::Widget() const {
    return binder_.WidgetOf(main_.f_main);
}

QWidget* MainWindow::StatsWidget() const {
    return stats_.Widget();
}

QWidget* MainWindow::WidgetOf(const Control& control) const {
    return binder_.WidgetOf(control);
}

void MainWindow::Show() {
    Run([this] { main_.FormShow(); });
}

void MainWindow::Run(const std::function<void()>& handler) {
    main_.Guarded(handler);
    Render();
}

void MainWindow::Render() {
    translations_.Follow(main_.LanguageName);
    binder_.Render();
    stats_.Render();
    ApplyFocus();
}

void MainWindow::ApplyFocus() {
    // Every request counts, even for the control asked for last time: the user may have clicked away since.
    if (main_.FocusRequests() == lastFocusRequest_) return;
    lastFocusRequest_ = main_.FocusRequests();
    const Control* focused = main_.FocusedControl();
    if (QWidget* widget = focused ? binder_.WidgetOf(*focused) : nullptr) widget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ConnectClicks() {
    const std::pair<Control*, void (Tf_main::*)()> clicks[] = {
        {&main_.okbtn, &Tf_main::okbtnClick},         {&main_.resetbtn, &Tf_main::resetbtnClick},
        {&main_.fintrain, &Tf_main::fintrainClick},   {&main_.showbtn, &Tf_main::showbtnClick},
        {&main_.basech, &Tf_main::basechClick},       {&main_.advstats, &Tf_main::advstatsClick},
        {&main_.editorbtn, &Tf_main::editorbtnClick}, {&main_.updcheck, &Tf_main::updcheckClick},
        {&main_.ok_setbtn, &Tf_main::ok_setbtnClick}, {&main_.set_defbtn, &Tf_main::set_defbtnClick},
        {&main_.load_plug, &Tf_main::load_plugClick}, {&main_.auchword, &Tf_main::auchwordClick},
        {&main_.lbl_url, &Tf_main::lbl_urlClick},
    };
    for (auto [control, handler] : clicks) binder_.OnClick(*control, [this, handler] { (main_.*handler)(); });
}

void MainWindow::ConnectKeys() {
    binder_.OnKeyPreview(main_.f_main, [this](int key) { return main_.FormKeyDown(key); });
    binder_.OnKeyDown(main_.iword, [this](int key) { main_.iwordKeyDown(key); });
    binder_.OnKeyPress(main_.iword, [this](char16_t ch) { return main_.iwordKeyPress(ch); });
    binder_.OnKeyPress(main_.hidetrtime, [this](char16_t ch) { return main_.hidetrtimeKeyPress(ch); });
    binder_.OnKeyPress(main_.chafter, [this](char16_t ch) { return main_.chafterKeyPress(ch); });
}

void MainWindow::ConnectMenus() {
    binder_.OnContextMenu(main_.word, [this](QPoint point) {
        PopUpCopyMenu(main_.word, main_.copytobuf_w, &Tf_main::copytobuf_wClick, point);
    });
    binder_.OnContextMenu(main_.trword, [this](QPoint point) {
        PopUpCopyMenu(main_.trword, main_.copytobuf_t, &Tf_main::copytobuf_tClick, point);
    });
    binder_.OnContextMenu(main_.basech, [this](QPoint point) { main_.basechContextMenu({point.x(), point.y()}); });
}

// The panels' copy menus hold one item each; the menu is left open and its item runs the handler.
void MainWindow::PopUpCopyMenu(const Control& panel, const MenuItem& item, void (Tf_main::*handler)(), QPoint point) {
    if (!item.visible) return;
    QWidget* owner = binder_.WidgetOf(panel);
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromStdString(panel.name + "_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(QString::fromStdU16String(item.caption));
    action->setObjectName(QString::fromStdString(item.name));
    action->setEnabled(item.enabled);
    QObject::connect(action, &QAction::triggered, owner,
                     [this, handler] { Run([this, handler] { (main_.*handler)(); }); });
    menu->popup(Widget()->mapToGlobal(point));
}

}  // namespace qrv
