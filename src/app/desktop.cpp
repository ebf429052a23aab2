#include "app/desktop.h"

#include "platform/qt/desktop_loop.h"

namespace app {

int run_desktop(int& argc, char** argv, std::function<int()> start) {
  if (!ui::has_graphic_display()) return kNoDisplay;
  return ui::run_qt_desktop(argc, argv, std::move(start));
}

std::string no_display_line() {
  return "klld: no hay pantalla gráfica (DISPLAY o WAYLAND_DISPLAY) para abrir las ventanas; "
         "sin ventanas use: klld web PROCEDIMIENTO 'PEDIDO'";
}

}  // namespace app
