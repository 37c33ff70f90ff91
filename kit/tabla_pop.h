#pragma once
// The hundred table that a game opens as a help: the child taps a start and
// then an end on the grid of 1 to 100; the way between them is coloured,
// whole tens first (the tens nearest the start) and then ones, and the
// summary writes it out: start, sign, tens and ones on one line; start, sign,
// distance, "=", end on the next. Each further tap moves the end; the erase
// button forgets the start. It scores nothing and sends no events.
//
// Art ("TablaPop", origin at its centre): `btn_close`, `btn_borrar`, the
// signs `txt_signo`, `res_txt_signo`, and the summary tiles `num_ini`,
// `num_dec`, `num_uni`, `res_ini`, `res_fin`, `res_res` (each a
// "Tabla100_Tile": `txt_num`, frames "inactivo", "decena", "unidad"). The
// pop-up adds the grid's 100 tiles, their shadow and the two marks
// ("Marco_Tabla100_Tile") itself.

#include <array>
#include <memory>
#include <string>

#include "engine/display/text_field.h"
#include "kit/pop_up.h"

namespace sumaventura {

class TablaPop : public PopUp {
 public:
  static constexpr const char* kName = "tablapop";
  static constexpr double tileWidth = 65, tileHeight = 65;

  // The pop-up for `context`, fading in at the centre of the screen; the
  // owner adds it unless it holds a child named "tablapop" already.
  static std::shared_ptr<TablaPop> create(const engine::ContainerPtr& context);

  // Tile n, from 1 to 100.
  engine::ClipPtr tile(int n) const;
  // The start and the end, 0 while there is none.
  int firstTile() const { return first_; }
  int lastTile() const { return last_; }

  void clickTile(int n);
  // The erase button: no marking and no start.
  void resetFirstTile();
  void resetTiles();
  void calculate();
  void close();

 private:
  explicit TablaPop(const engine::ContainerPtr& context);
  void build();
  void setSummary(const std::string& name, const std::string& text) const;
  void setSigns(const std::string& sign) const;
  void place(const engine::NodePtr& marco, int n) const;

  std::array<engine::ClipPtr, 100> tiles_;
  engine::NodePtr firstMarco_, lastMarco_;
  int first_ = 0, last_ = 0;
  engine::Connections taps_;
};

using TablaPopPtr = std::shared_ptr<TablaPop>;

}  // namespace sumaventura
