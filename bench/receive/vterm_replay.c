/* The libvterm side of the receive benchmark: feeds a file through an 80x24 libvterm
 * screen in 32768-byte reads, REPEAT times, flushing damage after each read as a
 * terminal view would, and optionally prints the final screen's text.
 *
 * usage: vterm_replay FILE [REPEAT] [--print] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vterm.h>

enum { kRows = 24, kCols = 80, kReadSize = 32768 };

static int on_damage(VTermRect rect, void *user) { (void)rect; (void)user; return 1; }
static int on_move_rect(VTermRect dest, VTermRect src, void *user) { (void)dest; (void)src; (void)user; return 1; }
static int on_move_cursor(VTermPos pos, VTermPos old, int visible, void *user) {
  (void)pos; (void)old; (void)visible; (void)user;
  return 1;
}
static int on_push_line(int cols, const VTermScreenCell *cells, void *user) {
  (void)cols; (void)cells; (void)user;
  return 1;
}

static char *read_file(const char *path, size_t *size) {
  FILE *file = fopen(path, "rb");
  if (!file) return NULL;
  size_t capacity = 1 << 20, used = 0;
  char *data = malloc(capacity);
  size_t n;
  while (data && (n = fread(data + used, 1, capacity - used, file)) > 0) {
    used += n;
    if (used == capacity) data = realloc(data, capacity *= 2);
  }
  fclose(file);
  *size = used;
  return data;
}

static void print_screen(VTermScreen *screen) {
  char text[kCols * 4 + 1];
  for (int row = 0; row < kRows; ++row) {
    VTermRect line = {.start_row = row, .end_row = row + 1, .start_col = 0, .end_col = kCols};
    size_t n = vterm_screen_get_text(screen, text, sizeof text - 1, line);
    while (n > 0 && text[n - 1] == ' ') --n;
    text[n] = '\0';
    puts(text);
  }
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE [REPEAT] [--print]\n", argv[0]);
    return 2;
  }
  const int repeat = argc > 2 ? atoi(argv[2]) : 1;
  const int print = argc > 3 && strcmp(argv[3], "--print") == 0;
  size_t size = 0;
  char *data = read_file(argv[1], &size);
  if (!data) {
    perror(argv[1]);
    return 2;
  }

  VTerm *vt = vterm_new(kRows, kCols);
  vterm_set_utf8(vt, 1);
  VTermScreen *screen = vterm_obtain_screen(vt);
  static const VTermScreenCallbacks callbacks = {
      .damage = on_damage, .moverect = on_move_rect, .movecursor = on_move_cursor, .sb_pushline = on_push_line};
  vterm_screen_set_callbacks(screen, &callbacks, NULL);
  /* Damage merged per scroll and flushed once per read, as a view repaints once per read. */
  vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
  vterm_screen_reset(screen, 1);

  for (int round = 0; round < repeat; ++round)
    for (size_t offset = 0; offset < size; offset += kReadSize) {
      const size_t n = size - offset < kReadSize ? size - offset : kReadSize;
      vterm_input_write(vt, data + offset, n);
      vterm_screen_flush_damage(screen);
    }
  if (print) print_screen(screen);
  vterm_free(vt);
  free(data);
  return 0;
}
