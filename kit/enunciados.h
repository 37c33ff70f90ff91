#pragma once
// The word problems: 40 templates of a short Spanish story, each with the
// ranges its numbers are drawn from, the picture shown beside it and the
// relation that gives its answer. A problem is one template with its
// numbers drawn and two first names and a thing filled in.
//
// A template holds "[n_0]" (always), and may hold "[n_1]", "[name_0]",
// "[name_1]" and "[i_0]" (a thing of `items`, a masculine plural). It ends
// in a question, or in a line break and "El doble es" / "La mitad es" that
// the child completes with the number. Names are girls' and boys', so no
// word agrees with a name; every number filled in is 2 or more, so the
// nouns after it are plural.
//
// Ranges, "|"-joined: field 0 draws n_0; with three fields, the middle one
// (with n_0 put in) gives n_1; the last one (with both put in) gives the
// answer. A field is "[lo:hi]" (a rounded draw), "a*b", "a/b" (a real
// division) or "a+b", any of them followed by "x2" for twice the value.
//
// Stateless apart from the order of `nombres` and `items`, which every
// problem reshuffles.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sumaventura {

class Enunciados {
 public:
  static constexpr int kTemplates = 40;

  // A category and the templates it draws from, first to last.
  struct Categoria {
    std::string_view name;
    int first, last;
    int count() const { return last - first + 1; }
  };
  // "doble", "multi", "divide", "mitad", "suma", and "all" (every template
  // but the sums).
  static const std::array<Categoria, 6> categorias;

  static const std::array<std::string_view, kTemplates> base;
  static const std::array<std::string_view, kTemplates> rangos;
  // The picture of each template; "[i_0]" is the picture of the thing.
  static const std::array<std::string_view, kTemplates> imagenes;
  // Each the word put into the text and the name of its picture.
  static std::vector<std::string> items;
  // Seven girls' and four boys' first names, all different.
  static std::vector<std::string> nombres;

  // The category named so; an unknown name is "all", said once in the log.
  static const Categoria& categoria(std::string_view name);
  // A rounded draw of a template of the category: its first and last come
  // up half as often as the others.
  static int getBase(std::string_view category);
  // One field of a template's ranges (see above). A field that reads as
  // none of them, or divides by 0, gives 0 with one line in the log.
  static double generateNumber(std::string field);

  // A problem as getEnunciado draws it.
  struct Problema {
    int index = 0;
    int n_0 = 0, n_1 = 0;
    std::string name_0, name_1, item;
    std::string enunciado, imagen;
    double answer = 0;
  };
  // Template `index` (brought into 0–39, with one line in the log) drawn.
  static Problema problema(int index);
  // Its statement, "|", its picture's name, "|" and its answer as a whole
  // number ("2", never "2.0").
  static std::string getEnunciado(int index);
  // Template `index` with everything put in.
  static std::string rellena(int index, int n_0, int n_1, const std::string& name_0, const std::string& name_1,
                             const std::string& item);
  // A number as the text shows it: whole numbers without decimals.
  static std::string numberText(double value);
};

}  // namespace sumaventura
