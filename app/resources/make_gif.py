#!/usr/bin/env python3
"""Joins rendered PNG frames into a looping animated GIF: make_gif.py OUT DELAY_MS FRAME..."""
import sys
from PIL import Image

def main():
    out, delay, frames = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    images = [Image.open(f).convert("RGBA") for f in frames]
    # GIF keeps one transparent index: flatten onto white, which the dialogs show behind it.
    flat = []
    for image in images:
        background = Image.new("RGBA", image.size, (255, 255, 255, 255))
        background.alpha_composite(image)
        flat.append(background.convert("P", palette=Image.ADAPTIVE))
    flat[0].save(out, save_all=True, append_images=flat[1:], duration=delay, loop=0)

if __name__ == "__main__":
    main()
