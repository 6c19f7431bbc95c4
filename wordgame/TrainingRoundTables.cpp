/*
 * Holds two constant tables of letter patterns with weights, one for word beginnings and one for
 * word endings, and hands each out as a pointer with its length. No drawing happens here: the
 * caller adds up the weights and walks the entries itself. The weights are relative, and no total
 * is stored beside them, so a caller must take its total from the table and not from a fixed
 * number. Changing a weight, or adding, removing or moving an entry, shifts the ranges of the
 * entries after it, and the same random number can then pick another pattern.
 */
#include "wordgame/TrainingRoundTables.h"

// The patterns of the prefix and suffix rounds and how often each is drawn. The order matters: a
// draw takes the first entry whose running total reaches the drawn number.
namespace
{
// The two-letter patterns come first, then the longer ones, and the weights fall within each
// block, so they rise again at "out"; the table as a whole is not sorted by weight. Counting from
// 1, "re" takes the numbers up to 3499 and "qu" those from 3500 to 6239, so a draw of 6000 gives
// "qu". Order does not alter how likely a pattern is, only which numbers lead to it. No longer
// entry starts with one of the two-letter entries, so the two blocks do not compete for the same
// words.
const CWeightedPattern kPrefixes[] = {
    {"re", 3499}, {"qu", 2740}, {"co", 2380}, {"de", 2091}, {"un", 2047}, {"in", 1998},
    {"be", 1666}, {"en", 1205}, {"th", 710},  {"ex", 671},  {"ch", 666},  {"ab", 571},
    {"sh", 521},  {"out", 975}, {"tra", 515}, {"for", 486}, {"tri", 455}, {"over", 408},
    {"equ", 362}, {"par", 354}, {"vir", 353}, {"pro", 338}, {"gra", 336}, {"ant", 327},
    {"ven", 325}, {"bra", 318}, {"gen", 317}, {"ver", 315}, {"win", 315}, {"car", 297},
    {"gri", 288}, {"squ", 279}, {"tro", 279}, {"pin", 261}, {"ten", 259}, {"pre", 253},
    {"man", 252}, {"air", 249}, {"can", 246}, {"fla", 244}, {"pri", 244}, {"cur", 242},
    {"str", 242}, {"twi", 242}, {"woo", 237}, {"gro", 236}, {"dia", 235}, {"her", 234},
    {"gui", 231}, {"non", 229}, {"lin", 228}, {"ali", 226}, {"sta", 225}, {"flo", 224},
    {"fri", 224}, {"bri", 223}, {"bar", 221}, {"aud", 211}, {"min", 210}, {"rat", 209},
    {"per", 206}, {"dis", 205}, {"var", 204}, {"vol", 203}, {"bro", 201}, {"ban", 200},
    {"avi", 199}, {"cre", 199}, {"tor", 194}, {"clo", 191}, {"fin", 190}, {"vit", 190},
    {"hea", 188}, {"wai", 188}, {"mar", 186}, {"tin", 186}, {"vin", 186}, {"bon", 184},
    {"aur", 183}, {"pen", 183}, {"fan", 182}, {"tow", 182}, {"cra", 180}, {"goo", 180},
    {"sto", 180}, {"pan", 175}, {"whi", 174}, {"boo", 173}, {"div", 172}, {"fre", 172},
    {"fro", 172}, {"rou", 172}, {"glo", 170}, {"ano", 169}, {"dra", 169}, {"ago", 167},
    {"bor", 167}, {"are", 165}, {"fai", 165}, {"pla", 165}, {"ton", 165}, {"gla", 164},
    {"loo", 163}, {"epi", 162}, {"mis", 162}, {"ter", 162}, {"bou", 160}, {"han", 159},
    {"ser", 159}, {"rad", 158}, {"mon", 157}, {"fat", 156}, {"tre", 156}, {"cro", 154},
    {"fer", 154}, {"bur", 153}, {"gon", 153}, {"hoo", 153}, {"lea", 153}, {"lou", 153},
    {"not", 152}, {"pil", 152}, {"val", 151}, {"don", 150}, {"bio", 149}, {"ner", 149},
    {"pat", 148}, {"tur", 148}, {"wit", 148}, {"fil", 147}, {"tel", 146}, {"nit", 145},
    {"ado", 144}, {"jer", 143}, {"jin", 143}, {"gli", 142}, {"hal", 141}, {"imp", 141},
    {"pea", 141}, {"tru", 141}, {"sol", 139}, {"foo", 138}, {"fun", 137}, {"bai", 136},
    {"fra", 136}, {"gau", 136}, {"hon", 136}, {"ori", 136}, {"ste", 136}, {"wea", 136},
    {"ane", 135}, {"gre", 135}, {"mot", 135}, {"ure", 135}, {"ami", 134}, {"joi", 134},
    {"dog", 133}, {"cle", 132}, {"fau", 132}, {"mor", 132}, {"hel", 131}, {"lat", 131},
    {"wor", 131}, {"dri", 130}, {"gan", 130}, {"har", 130}, {"far", 129}, {"tan", 129},
    {"jet", 128}, {"jun", 128}, {"sea", 128}, {"wee", 128}, {"ato", 127}, {"flu", 127},
    {"vis", 127}, {"mat", 125}, {"mil", 125}, {"ura", 125}, {"cli", 124}, {"gua", 124},
    {"neu", 124}, {"van", 124}, {"whe", 124}, {"evi", 123}, {"pur", 123}, {"log", 122},
    {"dro", 121}, {"lit", 121}, {"sen", 121}, {"vic", 121}, {"pet", 120}, {"blo", 119},
    {"fol", 119}, {"met", 119}, {"twe", 119}, {"wav", 119}, {"gam", 118}, {"med", 118},
    {"roo", 118}, {"bli", 117}, {"fet", 117}, {"gal", 117}, {"gar", 117}, {"pot", 117},
    {"spi", 117}, {"tit", 117}, {"bat", 116}, {"bre", 116}, {"mou", 116}, {"bin", 115},
    {"vel", 115}, {"war", 115}, {"ani", 114}, {"din", 114},
};

// Laid out like the prefixes: "ic", "ia" and "ly" first, then the three-letter endings by falling
// weight. The running totals begin 2030, 3859, 5300, 9112, so a draw of 4000 gives "ly" and one of
// 6000 gives "ing". "ing" has the largest weight although it stands fourth, and is drawn about 34
// times as often as the last entry, "eat" (3812 against 111). No three-letter entry ends in one of
// the two-letter ones, which a new entry should respect if the blocks are to stay apart.
const CWeightedPattern kSuffixes[] = {
    {"ic", 2030},  {"ia", 1829},  {"ly", 1441},  {"ing", 3812}, {"ier", 1879}, {"ted", 1730},
    {"ers", 1647}, {"ate", 1635}, {"ies", 1220}, {"ine", 1199}, {"ter", 1101}, {"ite", 962},
    {"est", 949},  {"ned", 918},  {"ion", 909},  {"led", 859},  {"red", 736},  {"tes", 701},
    {"age", 657},  {"nes", 653},  {"oid", 640},  {"ner", 630},  {"ive", 611},  {"que", 592},
    {"one", 584},  {"ved", 540},  {"ent", 525},  {"ver", 518},  {"ged", 512},  {"ins", 501},
    {"ler", 501},  {"der", 479},  {"ons", 470},  {"rie", 460},  {"ant", 453},  {"ger", 433},
    {"ble", 431},  {"ied", 431},  {"les", 431},  {"ide", 427},  {"ked", 426},  {"wed", 417},
    {"ity", 411},  {"ise", 405},  {"ize", 394},  {"tor", 383},  {"ist", 381},  {"men", 378},
    {"ire", 370},  {"ous", 361},  {"ery", 351},  {"ded", 348},  {"ure", 348},  {"zed", 345},
    {"nts", 341},  {"ose", 336},  {"ial", 334},  {"ile", 329},  {"sed", 323},  {"nal", 319},
    {"ped", 317},  {"ote", 312},  {"ets", 310},  {"nce", 307},  {"ves", 305},  {"ids", 299},
    {"ngs", 297},  {"ton", 294},  {"ges", 283},  {"res", 277},  {"des", 269},  {"rer", 268},
    {"ave", 267},  {"int", 263},  {"let", 263},  {"ron", 261},  {"ian", 260},  {"ses", 259},
    {"ove", 258},  {"ice", 256},  {"ish", 251},  {"man", 250},  {"ral", 250},  {"dge", 248},
    {"ker", 248},  {"tal", 243},  {"gue", 241},  {"ias", 240},  {"zes", 238},  {"ard", 236},
    {"ium", 236},  {"ary", 235},  {"ify", 234},  {"ain", 233},  {"ike", 229},  {"ole", 229},
    {"ans", 226},  {"ail", 225},  {"out", 225},  {"wer", 223},  {"hed", 221},  {"ens", 219},
    {"ess", 219},  {"med", 218},  {"een", 217},  {"nds", 217},  {"our", 215},  {"ils", 211},
    {"per", 210},  {"eal", 209},  {"are", 208},  {"ght", 205},  {"xes", 203},  {"ees", 202},
    {"yed", 202},  {"ful", 201},  {"its", 198},  {"ced", 196},  {"lar", 196},  {"xed", 195},
    {"ten", 193},  {"tch", 189},  {"als", 188},  {"ors", 185},  {"her", 184},  {"own", 183},
    {"ode", 182},  {"ade", 179},  {"and", 178},  {"ars", 178},  {"nge", 177},  {"ane", 175},
    {"ene", 174},  {"fed", 174},  {"eed", 171},  {"ern", 169},  {"ase", 167},  {"tle", 166},
    {"ony", 162},  {"ces", 161},  {"cal", 160},  {"ect", 158},  {"ued", 157},  {"use", 157},
    {"bed", 156},  {"els", 156},  {"nch", 155},  {"mer", 153},  {"yer", 152},  {"zer", 152},
    {"fer", 150},  {"tin", 149},  {"ead", 148},  {"und", 148},  {"net", 145},  {"ace", 144},
    {"rds", 144},  {"ule", 143},  {"gle", 142},  {"ser", 140},  {"end", 139},  {"ina", 138},
    {"lin", 134},  {"ots", 129},  {"tis", 129},  {"rns", 128},  {"ues", 128},  {"ism", 124},
    {"oes", 123},  {"tte", 121},  {"ute", 120},  {"ber", 118},  {"ime", 118},  {"nas", 118},
    {"sts", 117},  {"ats", 116},  {"dal", 114},  {"ort", 113},  {"ith", 112},  {"tas", 112},
    {"eat", 111},
};
} // namespace

// The count comes from the array itself, so a new entry needs no other number changed. It is the
// number of entries, not the sum of the weights, and it is written without a check, so count must
// point to a real variable. The table is static and constant: the pointer stays valid for the
// whole run and must not be freed.
const CWeightedPattern* PrefixPatterns(size_t* count)
{
    *count = sizeof kPrefixes / sizeof kPrefixes[0];
    return kPrefixes;
}

// Follows the same rules as PrefixPatterns. The two tables differ in length, so a count from one
// must not be used to walk the other.
const CWeightedPattern* SuffixPatterns(size_t* count)
{
    *count = sizeof kSuffixes / sizeof kSuffixes[0];
    return kSuffixes;
}
