/*
 * Builds Spanish word problems from parallel tables: one template number picks a story in `base`,
 * its number fields in `rangos` and its picture in `imagenes`. getBase draws that number for a
 * category; problema then gets n_0, n_1 and the answer in that order, because a later field is
 * text that needs the earlier numbers put in before generateNumber can read it. The name and thing
 * lists are shared by all callers and reshuffled for each problem, rellena writes the story, and
 * getEnunciado joins the parts into one string.
 */
#include "kit/enunciados.h"

#include <cmath>
#include <set>

#include "engine/log/log.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr const char* kArea = "enunciados";

// A whole number of the field, or nothing after one line in the log.
std::optional<long long> wholeOf(const std::string& text, const std::string& field) {
  // `text` is the piece to read, while `field` serves only the log line, so that the message shows
  // the whole field and not just the half that failed.
  auto n = leadingNumber(text);
  if (!n) engine::logOnce(engine::LogLevel::Warning, kArea, "the range field \"" + field + "\" holds no number");
  return n;
}

// Takes the text first, so that calls can be nested or chained. Templates such as 8 and 11 hold
// "[n_0]" twice, so every occurrence has to be replaced.
std::string replaceAll(const std::string& text, const std::string& what, const std::string& with) {
  return Utils::strReplace(what, with, text);
}

}  // namespace

// The first five split the templates 0 to 39 without gaps or overlaps, so moving a template in the
// tables means moving these bounds too. "all" has to stay last, since categoria falls back on the
// last entry.
const std::array<Enunciados::Categoria, 6> Enunciados::categorias = {{
    {"doble", 0, 7},
    {"multi", 8, 12},
    {"divide", 13, 21},
    {"mitad", 22, 29},
    {"suma", 30, 39},
    {"all", 0, 29},
}};

// Templates 13, 14, 15, 17 and 19 share n_0 things out in n_0 / 2 parts, so
// each part is 2.
const std::array<std::string_view, Enunciados::kTemplates> Enunciados::base = {{
    // doble
    "En una clase hay [n_0] niños. En el comedor hay el doble de niños.\nEl doble es",
    "Un autobús pequeño lleva [n_0] viajeros. Uno grande lleva el doble.\nEl doble es",
    "El perro de [name_0] come [n_0] galletas al día. El perro de [name_1] come el doble.\nEl doble es",
    "[name_0] tiene [n_0] años. Su madre tiene el doble.\nEl doble es",
    "[name_0] tiene [n_0] [i_0]. [name_1] tiene el doble.\nEl doble es",
    "Mi padre tiene [n_0] años. Mi abuelo tiene el doble.\nEl doble es",
    "Hay [n_0] pasteles de fresa y el doble de pasteles de chocolate.\nEl doble es",
    "Ayer conseguí [n_0] puntos en el videojuego. Hoy he conseguido el doble.\nEl doble es",
    // multi
    "[name_0] compra [n_0] [i_0] por la mañana y otros [n_0] por la tarde. ¿Cuántos [i_0] compra en total?",
    "En el parque juegan [n_0] niños. ¿Cuántos ojos tienen entre todos?",
    "[name_0] tiene [n_0] [i_0] y [name_1] tiene otros [n_0]. ¿Cuántos [i_0] tienen en total?",
    "En un equipo hay [n_0] niños y en otro equipo hay [n_0] niños más. ¿Cuántos niños hay en los dos equipos?",
    "A la fiesta de [name_0] van [n_0] niños y a la de [name_1] van otros [n_0]. ¿Cuántos niños van a las dos "
    "fiestas?",
    // divide
    "[name_0] reparte [n_0] [i_0] entre [n_1] amigos a partes iguales. ¿Cuántos [i_0] da a cada amigo?",
    "Hay [n_0] [i_0] para [n_1] niños, a partes iguales. ¿Cuántos [i_0] recibe cada niño?",
    "Con [n_0] euros compramos [n_1] cuadernos que cuestan lo mismo. ¿Cuántos euros cuesta cada cuaderno?",
    "[name_0] tiene [n_0] [i_0] y le da la mitad a [name_1]. ¿Cuántos [i_0] le da?",
    "[name_0] guarda [n_0] [i_0] en [n_1] bolsas, el mismo número en cada una. ¿Cuántos [i_0] hay en cada bolsa?",
    "En la clase de baile, [n_0] niños bailan por parejas. ¿Cuántas parejas hay?",
    "Guardamos [n_0] [i_0] en [n_1] cajas, el mismo número en cada una. ¿Cuántos [i_0] hay en cada caja?",
    "[name_0] reparte [n_0] [i_0] entre sus [n_1] primos a partes iguales. ¿Cuántos [i_0] da a cada primo?",
    "En una foto se ven [n_0] manos. ¿Cuántos niños hay en la foto?",
    // mitad
    "En el patio hay [n_0] niños. La mitad juega al fútbol.\nLa mitad es",
    "Un autobús lleva [n_0] viajeros. En la primera parada se baja la mitad.\nLa mitad es",
    "El perro de [name_0] tiene [n_0] juguetes. El perro de [name_1] tiene la mitad.\nLa mitad es",
    "La madre de [name_0] tiene [n_0] años. [name_0] tiene la mitad.\nLa mitad es",
    "[name_0] tiene [n_0] [i_0]. [name_1] tiene la mitad.\nLa mitad es",
    "Mi abuelo tiene [n_0] años. Mi padre tiene la mitad.\nLa mitad es",
    "En una caja hay [n_0] [i_0]. Regalamos la mitad.\nLa mitad es",
    "Un videojuego tiene [n_0] pantallas. Ya he pasado la mitad.\nLa mitad es",
    // suma
    "En el columpio hay [n_0] niños y en el tobogán hay [n_1]. ¿Cuántos niños hay en total?",
    "Tengo [n_0] caramelos y mi abuela me da [n_1] más. ¿Cuántos caramelos tengo ahora?",
    "En el parque hay [n_0] perros grandes y [n_1] perros pequeños. ¿Cuántos perros hay?",
    "En un cesto hay [n_0] naranjas y en otro hay [n_1]. ¿Cuántas naranjas hay en los dos cestos?",
    "En el autobús van [n_0] niños. En la parada suben [n_1] más. ¿Cuántos niños van ahora?",
    "En mi estuche hay [n_0] lápices rojos y [n_1] lápices azules. ¿Cuántos lápices hay?",
    "Tengo [n_0] cromos en el álbum y hoy pego [n_1] más. ¿Cuántos cromos hay en el álbum?",
    "[name_0] tiene [n_0] cromos y en el recreo gana [n_1] más. ¿Cuántos cromos tiene ahora?",
    "En la estantería hay [n_0] libros de cuentos y [n_1] libros de animales. ¿Cuántos libros hay?",
    "Tengo [n_0] euros en la hucha y mi tío me da [n_1] euros. ¿Cuántos euros tengo ahora?",
}};

// Row i belongs to row i of `base` and `imagenes`. Where the story halves n_0, its draw carries
// "x2", which makes it even and the half whole: "[2:10]x2" drawing 7 gives n_0 = 14, "[n_0]/2"
// gives 7, and "[n_0]/[n_1]" gives 14 / 7 = 2. In template 20 the middle field "[2:2]" fixes n_1
// at 2, so there the answer is half of n_0.
const std::array<std::string_view, Enunciados::kTemplates> Enunciados::rangos = {{
    "[10:30]|[n_0]*2",
    "[10:30]|[n_0]*2",
    "[5:12]|[n_0]*2",
    "[15:30]|[n_0]*2",
    "[2:20]|[n_0]*2",
    "[30:42]|[n_0]*2",
    "[2:10]|[n_0]*2",
    "[10:30]|[n_0]*2",
    "[2:10]|[n_0]*2",
    "[2:15]|[n_0]*2",
    "[2:15]|[n_0]*2",
    "[10:30]|[n_0]*2",
    "[5:15]|[n_0]*2",
    "[2:10]x2|[n_0]/2|[n_0]/[n_1]",
    "[2:10]x2|[n_0]/2|[n_0]/[n_1]",
    "[5:10]x2|[n_0]/2|[n_0]/[n_1]",
    "[1:10]x2|[n_0]/2",
    "[2:12]x2|[n_0]/2|[n_0]/[n_1]",
    "[5:15]x2|[n_0]/2",
    "[2:15]x2|[n_0]/2|[n_0]/[n_1]",
    "[2:15]x2|[2:2]|[n_0]/[n_1]",
    "[2:12]x2|[n_0]/2",
    "[5:15]x2|[n_0]/2",
    "[20:30]x2|[n_0]/2",
    "[5:12]x2|[n_0]/2",
    "[15:30]x2|[n_0]/2",
    "[2:20]x2|[n_0]/2",
    "[30:42]x2|[n_0]/2",
    "[2:10]x2|[n_0]/2",
    "[10:30]x2|[n_0]/2",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
    "[2:9]|[2:9]|[n_0]+[n_1]",
}};

// Ten to a row, so the template number reads as row and column: 15 is the sixth entry of the
// second row, "euro_1".
const std::array<std::string_view, Enunciados::kTemplates> Enunciados::imagenes = {{
    "ninos",  "autobus", "perro",  "madre", "[i_0]",   "padre",   "pasteles", "videojuego", "[i_0]",   "ojos",
    "[i_0]",  "ninos",   "ninos",  "[i_0]", "[i_0]",   "euro_1",  "[i_0]",    "[i_0]",      "ninos",   "[i_0]",
    "[i_0]",  "manos",   "ninos",  "autobus", "perro", "madre",   "[i_0]",    "padre",      "[i_0]",   "videojuego",
    "ninos",  "caramelos", "perro", "naranja", "ninos", "lapiz",  "cromos",   "cromos",     "libros",  "euro_1",
}};

// Not const, because problema stores the shuffled order back here. It must hold at least one
// entry.
std::vector<std::string> Enunciados::items = {"cromos",  "caramelos",  "bollos",   "globos",
                                              "bombones", "bocadillos", "refrescos"};

// problema takes the first two after a shuffle, so the list needs at least two entries, and a
// repeated name could put the same child on both sides of a story.
std::vector<std::string> Enunciados::nombres = {"Ana",  "Marta", "Lucía", "Sara", "Eva", "Laura",
                                                "Paula", "Pablo", "Luis",  "Hugo", "Mario"};

const Enunciados::Categoria& Enunciados::categoria(std::string_view name) {
  // The match is exact, including case. The reference returned points into the static table, so it
  // stays valid.
  for (const Categoria& c : categorias)
    if (c.name == name) return c;
  engine::logOnce(engine::LogLevel::Warning, kArea,
                  "no category of problems is called \"" + std::string(name) + "\"; \"all\" is used");
  return categorias.back();
}

int Enunciados::getBase(std::string_view category) {
  const Categoria& c = categoria(category);
  // Both bounds can come up. For "multi", 8 to 12, the rounding gives 9, 10 and 11 a quarter of
  // the draws each, and 8 and 12 an eighth each.
  return static_cast<int>(Utils::rndMinMax(c.first, c.last));
}

double Enunciados::generateNumber(std::string field) {
  // `field` is cut up below; this copy keeps the original wording for the log.
  const std::string written = field;
  double factor = 1;
  // The suffix comes off before anything is parsed, so that its 2 is never taken for part of an
  // operand or a bound.
  if (field.find("x2") != std::string::npos) {
    factor = 2;
    field = replaceAll(field, "x2", "");
  }
  // An operator is looked for before a range, and the first one found settles the field. By now
  // the placeholders must have been replaced: "[n_0]*2" arrives as "12*2" and gives 24.
  for (char op : {'*', '/', '+'}) {
    size_t at = field.find(op);
    if (at == std::string::npos) continue;
    auto a = wholeOf(field.substr(0, at), written), b = wholeOf(field.substr(at + 1), written);
    if (!a || !b) return 0;
    double x = static_cast<double>(*a), y = static_cast<double>(*b);
    if (op == '*') return x * y * factor;
    if (op == '+') return (x + y) * factor;
    // Without this check the quotient would be infinite or not a number, which the rounding in
    // problema could not turn into a usable int.
    if (y == 0) {
      engine::logOnce(engine::LogLevel::Warning, kArea, "the range field \"" + written + "\" divides by 0");
      return 0;
    }
    return x / y * factor;
  }
  field = replaceAll(replaceAll(field, "[", ""), "]", "");
  size_t colon = field.find(':');
  if (colon == std::string::npos) {
    engine::logOnce(engine::LogLevel::Warning, kArea, "the range field \"" + written + "\" is no range");
    return 0;
  }
  auto lo = wholeOf(field.substr(0, colon), written), hi = wholeOf(field.substr(colon + 1), written);
  if (!lo || !hi) return 0;
  // The factor is applied after the draw, so "[2:10]x2" gives only even numbers from 4 to 20.
  // Doubling the bounds instead would let odd ones through.
  return Utils::rndMinMax(static_cast<double>(*lo), static_cast<double>(*hi)) * factor;
}

std::string Enunciados::numberText(double value) {
  double whole = std::round(value);
  // The tolerance absorbs the tiny errors of a real division: 6.0 gives "6", while 2.5 goes on to
  // the next line and gives "2.5".
  if (std::abs(value - whole) < 1e-9) return std::to_string(static_cast<long long>(whole));
  return engine::format("%g", value);
}

std::string Enunciados::rellena(int index, int n_0, int n_1, const std::string& name_0, const std::string& name_1,
                                const std::string& item) {
  // The index is not checked here; it must lie between 0 and kTemplates - 1, as problema ensures
  // before it calls. A placeholder the template lacks simply leaves its argument unused.
  std::string text(base[static_cast<size_t>(index)]);
  text = replaceAll(text, "[n_0]", std::to_string(n_0));
  text = replaceAll(text, "[n_1]", std::to_string(n_1));
  text = replaceAll(text, "[name_0]", name_0);
  text = replaceAll(text, "[name_1]", name_1);
  return replaceAll(text, "[i_0]", item);
}

Enunciados::Problema Enunciados::problema(int index) {
  // Clamps to the nearer end: -3 becomes 0 and 57 becomes 39. The log line is written first, while
  // `index` still holds the number asked for.
  if (index < 0 || index >= kTemplates) {
    engine::logWarning(kArea, engine::format("there is no problem template %d; template %d is used", index,
                                             index < 0 ? 0 : kTemplates - 1));
    index = index < 0 ? 0 : kTemplates - 1;
  }
  Problema p;
  p.index = index;
  auto fields = splitFields(rangos[static_cast<size_t>(index)], '|');
  p.n_0 = static_cast<int>(std::lround(generateNumber(fields.front())));
  // With two fields n_1 stays 0, and the last field then names only n_0. Sums have three, but
  // their middle one is a draw of its own: "[2:9]|[2:9]|[n_0]+[n_1]" may give 4 and 7, and the
  // last field becomes "4+7", so 11.
  if (fields.size() == 3)
    p.n_1 = static_cast<int>(std::lround(generateNumber(replaceAll(fields[1], "[n_0]", std::to_string(p.n_0)))));
  std::string last = replaceAll(fields.back(), "[n_0]", std::to_string(p.n_0));
  p.answer = generateNumber(replaceAll(last, "[n_1]", std::to_string(p.n_1)));

  // Shuffling and taking from the front gives two different names without having to draw again on
  // a clash.
  nombres = Utils::randomizeArray(nombres);
  items = Utils::randomizeArray(items);
  p.name_0 = nombres[0];
  p.name_1 = nombres[1];
  p.item = items[0];
  p.enunciado = rellena(index, p.n_0, p.n_1, p.name_0, p.name_1, p.item);
  // The same item goes into the story and the picture name, so the two agree.
  p.imagen = replaceAll(std::string(imagenes[static_cast<size_t>(index)]), "[i_0]", p.item);
  return p;
}

std::string Enunciados::getEnunciado(int index) {
  // One call to problema supplies all three parts; a second call would draw other numbers.
  // Template 2 with n_0 = 9 ends in "|perro|18".
  Problema p = problema(index);
  return p.enunciado + "|" + p.imagen + "|" + numberText(p.answer);
}

}  // namespace sumaventura
