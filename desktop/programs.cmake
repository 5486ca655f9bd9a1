# Who each program is on a desktop: its menu entry (Czech, with an English
# translation), its manual page and its --help. One call per program:
#   suite_program(NAME CATEGORIES ARGUMENTS OPENS_IMAGES
#                 NAME_CS NAME_EN COMMENT_CS COMMENT_EN DESCRIPTION)
# ARGUMENTS is the usage line after the command; OPENS_IMAGES (YES/NO) gives
# the entry the image types and the file argument.
set(SUITE_PROGRAMS)
macro(suite_program name categories arguments opens_images name_cs name_en comment_cs comment_en description)
  list(APPEND SUITE_PROGRAMS ${name})
  set(SUITE_${name}_CATEGORIES "${categories}")
  set(SUITE_${name}_ARGUMENTS "${arguments}")
  set(SUITE_${name}_OPENS_IMAGES ${opens_images})
  set(SUITE_${name}_NAME_CS "${name_cs}")
  set(SUITE_${name}_NAME_EN "${name_en}")
  set(SUITE_${name}_COMMENT_CS "${comment_cs}")
  set(SUITE_${name}_COMMENT_EN "${comment_en}")
  set(SUITE_${name}_DESCRIPTION "${description}")
endmacro()

suite_program(skeleton "Development;GUIDesigner;" "" NO
  "Kostra aplikace" "Application Skeleton"
  "Prázdné okno s nabídkou, ze kterého vycházejí ostatní programy"
  "An empty window with a menu, the frame the other programs are built on"
  "shows the bare application frame: a window with a menu whose only command ends the program.")
suite_program(viewer "Graphics;Viewer;Photography;" "[IMAGE]" YES
  "Prohlížeč fotografií" "Photo Viewer"
  "Zobrazí fotografii přizpůsobenou oknu na dřevěném pozadí"
  "Shows a photograph fitted to the window on a wooden background"
  "shows one photograph fitted and centred on a textured background. A file opens from the File menu, by dropping it on the window, or as the IMAGE argument.")
suite_program(slideshow "Graphics;Viewer;Photography;" "[IMAGE...]" YES
  "Promítání obrázků" "Slideshow"
  "Promítne vybrané obrázky jeden po druhém na celé obrazovce"
  "Presents the chosen pictures one after another full screen"
  "presents the IMAGE files full screen, one after another at the interval of its settings, once or repeatedly; Esc ends the show. Started without files it opens its settings dialog (interval, repetition, background colour).")
suite_program(screensaver "Settings;DesktopSettings;" "[/s | /c | /p WINDOW | -root | -window-id WINDOW]" NO
  "Spořič obrazovky s fotografiemi" "Photo Screen Saver"
  "Nastavení spořiče obrazovky, který promítá fotografie ze složky"
  "Settings of the screen saver that presents the photographs of a folder"
  "is a screen saver that presents the JPEG photographs of one folder. /s runs it full screen, /p WINDOW draws its preview into that window, /c or no argument opens its settings dialog (the folder, the interval). As a display mode of the XScreenSaver daemon, -root draws the show into the window the daemon names in XSCREENSAVER_WINDOW, and -window-id WINDOW (decimal or 0x hexadecimal) into that window.")
suite_program(metaview "Graphics;Viewer;Photography;" "[IMAGE]" YES
  "Prohlížeč údajů EXIF" "EXIF Viewer"
  "Zobrazí fotografii a pod ní seznam jejích údajů EXIF"
  "Shows a photograph above the list of its EXIF data"
  "shows a photograph above the list of its EXIF tags with readable values. A file opens from the File menu or as the IMAGE argument.")
suite_program(metaedit "Graphics;Photography;" "[IMAGE]" YES
  "Editor popisků EXIF" "EXIF Text Editor"
  "Upraví název, autora a copyright v údajích EXIF obrázku"
  "Edits the title, author and copyright tags of an image"
  "reads and rewrites the title, author and copyright text tags of an image file. A file opens with the Open button or as the IMAGE argument.")
suite_program(stamper "Graphics;Photography;" "" NO
  "Razítko copyrightu" "Copyright Stamper"
  "Vepíše upozornění na autorská práva do fotografií ve složce"
  "Draws a copyright notice into the photographs of a folder"
  "draws a copyright notice into every JPEG photograph of a chosen folder and writes the results into its subfolder Vystup.")
suite_program(imageprops "Graphics;Viewer;" "[IMAGE]" YES
  "Vlastnosti obrázku" "Image Properties"
  "Údaje o souboru obrázku: velikost, časy, rozměry, barevná hloubka a formát"
  "Facts of an image file: size, times, dimensions, colour depth and format"
  "shows the facts of an image file (size, times, dimensions, colour depth, format, resolution) beside a preview. A file opens with the Open button or as the IMAGE argument.")
suite_program(encoders "Graphics;" "" NO
  "Kodeky obrázků" "Image Codecs"
  "Seznam dekodérů a kodérů obrázků"
  "Lists the image decoders and encoders"
  "lists the image decoders and encoders of the platform with their formats, extensions and MIME types.")
suite_program(histogram "Graphics;2DGraphics;RasterGraphics;" "[IMAGE]" YES
  "Histogram" "Histogram"
  "Histogramy jasu a barevných kanálů obrázku a převod do odstínů šedi"
  "Brightness and channel histograms of an image, and conversion to grey"
  "shows the brightness, red, green and blue histograms of an image and converts it to grey by mean or by weights. A file opens from the File menu or as the IMAGE argument.")
suite_program(pixeledit "Graphics;2DGraphics;RasterGraphics;" "[IMAGE]" YES
  "Úpravy pixelů" "Pixel Edits"
  "Negativ, odstíny šedi a mozaika přímo na pixelech obrázku"
  "Negative, grey and a block mosaic on the pixels of an image"
  "edits the pixel data of an image directly (negative, grey, a block mosaic) and saves the result. A file opens from the File menu or as the IMAGE argument.")
suite_program(pruhlednost "Graphics;2DGraphics;RasterGraphics;" "[IMAGE]" YES
  "Průhlednost" "Transparency"
  "Průhledné přechody obrázku nad dřevěnou texturou a uložení do PNG"
  "Alpha ramps of an image over a wooden texture, saved as PNG"
  "draws an image with an alpha ramp, a radial alpha fade or without transparency over a wood texture and saves it as PNG. A file opens from the File menu or as the IMAGE argument.")
suite_program(barvy "Graphics;2DGraphics;RasterGraphics;" "" NO
  "Barvy" "Colours"
  "Vzorky barev a průhlednost podle zvolené barvy"
  "Colour samples and transparency by a chosen colour"
  "draws colour stripes or a grey gradient into an image whose pixels of a picked colour turn partly transparent.")
suite_program(viewmodes "Graphics;Viewer;" "[IMAGE]" YES
  "Režimy zobrazení" "Display Modes"
  "Obrázek přizpůsobený, roztažený a v různých kvalitách interpolace"
  "An image fitted, stretched and in different interpolation qualities"
  "shows one image fitted, stretched, through a cached bitmap, or as four copies with different interpolation modes. A file opens from the File menu or as the IMAGE argument.")
suite_program(savedemo "Graphics;" "[IMAGE]" YES
  "Ukládání obrázků" "Image Saving"
  "Uloží obrázek ve formátu podle přípony a jako řadu kvalit JPEG"
  "Saves an image in the format of its extension and as a series of JPEG qualities"
  "saves an image in the format its file extension selects, and as the JPEG series kvalita_0.jpg to kvalita_100.jpg. A file opens from the File menu or as the IMAGE argument.")
suite_program(grafika "Graphics;2DGraphics;VectorGraphics;" "" NO
  "Ukázky grafiky" "Graphics Samples"
  "Ukázky čar, ploch a textu"
  "Samples of lines, areas and text"
  "draws three fixed scenes of lines, areas and text.")
suite_program(displayctl "Settings;HardwareSettings;" "" NO
  "Ovládání obrazovky" "Screen Control"
  "Ikona v oznamovací oblasti: spořič obrazovky, úsporný režim monitoru, režimy zobrazení"
  "A notification-area icon: screen saver, monitor power saving, display modes"
  "puts an icon into the notification area whose menu starts the screen saver, puts the monitor into power saving, switches both features on or off and changes the display mode.")
